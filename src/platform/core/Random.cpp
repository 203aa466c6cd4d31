/*
 * Expands one seed into four state words that next steps, and maps its output to ranges.
 */
#include "platform/core/Random.h"

namespace rt {
namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void Random::reseed(uint64_t seed) {
    // splitmix advances seed itself, so the four words differ and cannot all be zero, a state next
    // would never leave.
    for (auto& s : s_) s = splitmix(seed);
}

uint64_t Random::next() {
    uint64_t result = rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widening first keeps b - a from overflowing int.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t(next() % span));
}

float Random::rangeFloat(float a, float b) {
    // Keeps 53 bits, which a double holds exactly, so u stays below 1.
    double u = double(next() >> 11) * (1.0 / 9007199254740992.0);
    return float(a + (b - a) * u);
}

} // namespace rt
