#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "platform/core/Store.h"
#include "progress/SavedProgress.h"

namespace {

struct UnlockCase {
    std::optional<int> before; // nothing: the key was never written
    int playedLevel;
    int after;
};

class SavedProgressUnlock : public ::testing::TestWithParam<UnlockCase> {
protected:
    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
};

TEST_P(SavedProgressUnlock, OpensTheNextLevelOnlyFromTheHighestOpenOne) {
    const UnlockCase& c = GetParam();
    if (c.before) rt.store().write("LevelsUnlocked1", *c.before);
    SavedProgress::UnlockNextLevel("LevelsUnlocked1", c.playedLevel);
    EXPECT_EQ(rt.store().read("LevelsUnlocked1"), c.after);
    EXPECT_EQ(rt.store().exists("LevelsUnlocked1"), c.before.has_value() || c.after != 0);
    EXPECT_FALSE(rt.store().exists("LevelsUnlocked")) << "only the named mode's key moves";
}

INSTANTIATE_TEST_SUITE_P(Table, SavedProgressUnlock,
                         ::testing::Values(UnlockCase{2, 2, 3},              // highest open level
                                           UnlockCase{3, 1, 3},              // replay of an earlier level
                                           UnlockCase{std::nullopt, 0, 1},   // empty store: level 0 is open
                                           UnlockCase{std::nullopt, 1, 0},   // a level beyond the open one
                                           UnlockCase{29, 29, 30}));         // no upper bound

TEST(SavedProgressCash, AddsToTheSavedTotal) {
    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
    SavedProgress::AddCash("Cash", 5000);
    EXPECT_EQ(rt.store().read("Cash"), 5000);
    SavedProgress::AddCash("Cash", 2500);
    EXPECT_EQ(rt.store().read("Cash"), 7500);
}

} // namespace
