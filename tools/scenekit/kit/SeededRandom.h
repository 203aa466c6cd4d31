#pragma once
// The only randomness a scene builder may use: a small xorshift generator started from a seed,
// so the same description always gives the same scene. Builders seed one per purpose (a level's
// houses, one passenger's looks, ...), which keeps an edit to one part from reshuffling the rest.
#include <cstdint>

namespace scenekit {

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed);

    // In [0, 1), in steps of 1/100000.
    double next();
    // In [a, b).
    double range(double a, double b) { return a + (b - a) * next(); }
    // One of 0 .. n-1; throws std::invalid_argument when n < 1.
    int pick(int n);

private:
    uint64_t state_;
};

} // namespace scenekit
