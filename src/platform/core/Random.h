#pragma once
#include <cstdint>

namespace rt {

// The one seedable source of random numbers (xoshiro256**), identical on every platform so a
// seeded headless run repeats exactly.
class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t next();
    // Integer in [a, b); a when b <= a.
    int range(int a, int b);
    // Float in [a, b).
    float rangeFloat(float a, float b);

private:
    uint64_t s_[4];
};

} // namespace rt
