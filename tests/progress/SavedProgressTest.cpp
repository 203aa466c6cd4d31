#include <gtest/gtest.h>

#include <optional>

#include "platform/store/MemoryStore.h"
#include "progress/SavedProgress.h"

namespace {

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
    if (c.before) store.write("LevelsUnlocked1", *c.before);
    SavedProgress::UnlockNextLevel(store, "LevelsUnlocked1", c.playedLevel);
    EXPECT_EQ(store.read("LevelsUnlocked1"), c.after);
    EXPECT_EQ(store.exists("LevelsUnlocked1"), c.before.has_value() || c.after != 0);
    EXPECT_FALSE(store.exists("LevelsUnlocked")) << "only the named mode's key moves";
}

INSTANTIATE_TEST_SUITE_P(Table, SavedProgressUnlock,
                         ::testing::Values(UnlockCase{2, 2, 3},              // highest open level
                                           UnlockCase{3, 1, 3},              // replay of an earlier level
                                           UnlockCase{std::nullopt, 0, 1},   // empty store: level 0 is open
                                           UnlockCase{std::nullopt, 1, 0},   // a level beyond the open one
                                           UnlockCase{29, 29, 30}));         // no upper bound

TEST(SavedProgressCash, AddsToTheSavedTotal) {
    rt::MemoryStore store;
    SavedProgress::AddCash(store, "Cash", 5000);
    EXPECT_EQ(store.read("Cash"), 5000);
    SavedProgress::AddCash(store, "Cash", 2500);
    EXPECT_EQ(store.read("Cash"), 7500);
}

} // namespace
