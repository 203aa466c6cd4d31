/*
 * Checks that the random generator is repeatable by seed, keeps its draws within half-open ranges
 * and does not stick at zero. Whole sequences from a helper are compared where the seed matters.
 */
#include "kit/SeededRandom.h"

#include <set>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace scenekit {
namespace {

std::vector<double> draws(uint64_t seed, int n) {
    SeededRandom r(seed);
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next());
    return out;
}

TEST(SeededRandom, SameSeedGivesSameSequenceAndOtherSeedsDiffer) {
    EXPECT_EQ(draws(42, 200), draws(42, 200));
    EXPECT_NE(draws(42, 200), draws(43, 200));
    EXPECT_NE(draws(0, 200), draws(1, 200));
}

TEST(SeededRandom, DrawsStayInTheirRangesAndReachEveryChoice) {
    for (uint64_t seed : {0ull, 1ull, 7ull, 1000ull, 123456789ull}) {
        SeededRandom r(seed);
        std::set<int> picked;
        for (int i = 0; i < 2000; ++i) {
            double x = r.next();
            ASSERT_GE(x, 0.0);
            ASSERT_LT(x, 1.0);
            double y = r.range(-5, 3);
            ASSERT_GE(y, -5.0);
            ASSERT_LT(y, 3.0);
            int k = r.pick(5);
            ASSERT_GE(k, 0);
            ASSERT_LT(k, 5);
            picked.insert(k);
        }
        // With 2000 draws from five choices, a missing one points to a faulty pick.
        EXPECT_EQ(picked.size(), 5u) << "seed " << seed;
    }
    SeededRandom r(3);
    EXPECT_EQ(r.pick(1), 0);
    EXPECT_THROW(r.pick(0), std::invalid_argument);
}

TEST(SeededRandom, NoSeedGetsStuckAtZero) {
    // The one seed whose starting state would be zero, where xorshift stays for ever.
    const uint64_t a = 2654435761u;
    // An odd number is its own inverse modulo 8, so the start has 3 correct bits and each round
    // doubles them: 6, 12, 24, 48, 96.
    uint64_t inverse = a; // Newton's iteration for the inverse of an odd number mod 2^64
    for (int i = 0; i < 6; ++i) inverse *= 2 - a * inverse;
    ASSERT_EQ(a * inverse, 1u);
    uint64_t seed = (0 - uint64_t(12345)) * inverse;
    ASSERT_EQ(seed * a + 12345, 0u);
    std::set<double> seen;
    for (double x : draws(seed, 50)) seen.insert(x);
    // A generator stuck at zero would repeat one value, leaving a single entry in the set.
    EXPECT_GT(seen.size(), 40u);
}

} // namespace
} // namespace scenekit
