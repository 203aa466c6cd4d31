/*
 * Checks how level unlocks, best results and cash totals are written to a key-value store, with a
 * fresh in-memory store for each case that needs one. A case seeds its key only when it has an
 * earlier value, makes its calls and reads the key back. A missing key reads 0, so exists() is
 * what tells it apart from a stored 0. The cash tests and the table of sums at the end go over one
 * rule from two sides: a result stops at the ends of the 32-bit range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/store/MemoryStore.h"
#include "progress/SavedProgress.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct UnlockCase {
    std::optional<int> before; // nothing: the key was never written
    int playedLevel;
    int after;
};

class SavedProgressUnlock : public ::testing::TestWithParam<UnlockCase> {
protected:
    rt::MemoryStore store;
};

TEST_P(SavedProgressUnlock, OpensTheNextLevelOnlyFromTheHighestOpenOne) {
    const UnlockCase& c = GetParam();
    // Seeding a 0 for the missing value would hide whether the call itself creates the key, which
    // the exists() check below looks at.
    if (c.before) store.write("LevelsUnlocked1", *c.before);
    SavedProgress::UnlockNextLevel(store, "LevelsUnlocked1", c.playedLevel);
    EXPECT_EQ(store.read("LevelsUnlocked1"), c.after);
    // A refused unlock must not create the key: with no value and level 1 played, after is 0 and
    // the key stays missing; with level 0 played it is created holding 1.
    EXPECT_EQ(store.exists("LevelsUnlocked1"), c.before.has_value() || c.after != 0);
    EXPECT_FALSE(store.exists("LevelsUnlocked")) << "only the named mode's key moves";
}

INSTANTIATE_TEST_SUITE_P(Table, SavedProgressUnlock,
                         ::testing::Values(UnlockCase{2, 2, 3},              // highest open level
                                           UnlockCase{3, 1, 3},              // replay of an earlier level
                                           UnlockCase{std::nullopt, 0, 1},   // empty store: level 0 is open
                                           UnlockCase{std::nullopt, 1, 0},   // a level beyond the open one
                                           UnlockCase{29, 29, 30},           // no upper bound
                                           UnlockCase{kMax, kMax, kMax}));   // but the largest value holds

// A best is written only when there is none yet or the result beats it; a first result of 0
// is a best too (a missing key also reads 0).
TEST(SavedProgressBest, KeepsOnlyABetterResult) {
    struct Case {
        std::optional<int> before;
        int result;
        bool kept;
        int after;
    };
    // The row from -5 to -4 shows that the result is compared with the stored value and not with
    // 0; an equal result, 17 on 17, does not count as better.
    const Case cases[] = {{std::nullopt, 0, true, 0}, {std::nullopt, 17, true, 17}, {17, 16, false, 17},
                          {17, 17, false, 17},        {17, 18, true, 18},           {-5, -4, true, -4}};
    for (const Case& c : cases) {
        // Here -999 is only a label for a missing key in the failure message.
        SCOPED_TRACE(std::to_string(c.before.value_or(-999)) + " then " + std::to_string(c.result));
        rt::MemoryStore store;
        if (c.before) store.write("BestCoins3", *c.before);
        EXPECT_EQ(SavedProgress::KeepBest(store, "BestCoins3", c.result), c.kept);
        EXPECT_TRUE(store.exists("BestCoins3"));
        EXPECT_EQ(store.read("BestCoins3"), c.after);
    }
}

TEST(SavedProgressCash, AddsToTheSavedTotal) {
    rt::MemoryStore store;
    SavedProgress::AddCash(store, "Cash", 5000);
    EXPECT_EQ(store.read("Cash"), 5000);
    SavedProgress::AddCash(store, "Cash", 2500);
    EXPECT_EQ(store.read("Cash"), 7500);
}

TEST(SavedProgressCash, StopsAtTheEndsOfTheSavedRangeInsteadOfWrapping) {
    rt::MemoryStore store;
    // This is 3000 short of the top, so adding 5000 would go 2000 past it.
    store.write("Cash", kMax - 3000);
    SavedProgress::AddCash(store, "Cash", 5000);
    EXPECT_EQ(store.read("Cash"), kMax);
    SavedProgress::AddCash(store, "Cash", 5000); // already at the top: stays there
    EXPECT_EQ(store.read("Cash"), kMax);
    SavedProgress::AddCash(store, "Cash", -1); // and a purchase still takes from it
    EXPECT_EQ(store.read("Cash"), kMax - 1);

    store.write("Cash", kMin + 10);
    SavedProgress::AddCash(store, "Cash", -5000);
    EXPECT_EQ(store.read("Cash"), kMin);
}

struct SumCase {
    int32_t value;
    // Wider than the value, since the step from kMin to kMax is 4294967295 and does not fit in 32
    // signed bits.
    int64_t amount;
    int32_t sum;
};

class SavedProgressSum : public ::testing::TestWithParam<SumCase> {};

TEST_P(SavedProgressSum, IsHeldToThe32BitRange) {
    const SumCase& c = GetParam();
    EXPECT_EQ(SavedProgress::SaturatingAdd(c.value, c.amount), c.sum);
}

INSTANTIATE_TEST_SUITE_P(Edges, SavedProgressSum,
                         ::testing::Values(SumCase{kMax - 1, 1, kMax}, SumCase{kMax, 1, kMax},
                                           SumCase{kMax, -1, kMax - 1}, SumCase{kMin + 1, -1, kMin},
                                           SumCase{kMin, -1, kMin}, SumCase{kMin, 1, kMin + 1},
                                           SumCase{kMin, int64_t(kMax) - kMin, kMax}, // the widest step in range
                                           SumCase{0, std::numeric_limits<int64_t>::max(), kMax},
                                           SumCase{0, std::numeric_limits<int64_t>::min(), kMin},
                                           SumCase{-7, 7, 0}));

} // namespace
