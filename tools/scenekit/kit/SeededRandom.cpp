#include "kit/SeededRandom.h"

#include <algorithm>
#include <stdexcept>

namespace scenekit {

SeededRandom::SeededRandom(uint64_t seed) : state_(seed * 2654435761u + 12345) {
    // xorshift never leaves zero; one seed lands there, so move it off.
    if (state_ == 0) state_ = 0x9E3779B97F4A7C15ull;
}

double SeededRandom::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return double(state_ % 100000) / 100000.0;
}

int SeededRandom::pick(int n) {
    if (n < 1) throw std::invalid_argument("pick from an empty list");
    return std::min(n - 1, int(next() * n));
}

} // namespace scenekit
