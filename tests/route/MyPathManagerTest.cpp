/*
 * Checks the chain of checkpoints a level is driven along. One is active at a time; an advance
 * destroys it and activates the next, until the last one, which stays. The tests advance by
 * entering volumes and run a frame before they look at which checkpoints are gone.
 */
#include <gtest/gtest.h>

#include "route/RouteWorld.h"

TEST(CheckpointChain, BuildsTheSelectedLevelsChainWithOnlyTheFirstActive) {
    RouteWorld w(4);
    EXPECT_EQ(MyPathManager::Instance.get(), w.path);
    EXPECT_EQ(w.path->Count, 0);
    EXPECT_EQ(w.path->Count1, 3);
    // Count is the current index, Count1 the length of the chain and Count2 the level.
    EXPECT_EQ(w.path->Count2, 4);
    ASSERT_EQ(w.path->CkManagerChild.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(w.path->CkManagerChild[i], w.chain[i]);
        EXPECT_EQ(w.chain[i]->activeSelf(), i == 0) << i;
    }
}

TEST(CheckpointChain, AdvancesByIndexAndStopsAtTheLastCheckpoint) {
    RouteWorld w(2);
    // A "CheckPoint" volume outside the chain still moves the chain on.
    rt::SceneObject& stray = w.volume("CheckPoint");
    w.enter(stray);
    w.rt.frame(RouteWorld::kStep);
    EXPECT_FALSE(w.chain[0].alive());
    EXPECT_TRUE(w.chain[1]->activeSelf());
    EXPECT_FALSE(w.chain[2]->activeSelf());
    EXPECT_EQ(w.path->Count, 1);

    w.enter(*w.chain[1]);
    w.enter(*w.chain[2]);
    // Entering the last one again must not push Count past 2, the last index of three.
    w.enter(*w.chain[2]);
    w.rt.frame(RouteWorld::kStep);
    EXPECT_EQ(w.path->Count, 2);
    EXPECT_FALSE(w.chain[1].alive());
    ASSERT_TRUE(w.chain[2].alive());
    EXPECT_TRUE(w.chain[2]->activeSelf());
}

TEST(CheckpointChain, OneCheckpointChainIsActiveFromTheStartAndNeverDestroyed) {
    RouteWorld w(0, {.chainTags = {"CheckPoint"}});
    ASSERT_TRUE(w.chain[0]->activeSelf());
    w.enter(*w.chain[0]);
    w.rt.frame(RouteWorld::kStep);
    EXPECT_TRUE(w.chain[0].alive());
    EXPECT_TRUE(w.chain[0]->activeSelf());
    EXPECT_EQ(w.path->Count, 0);
}

TEST(CheckpointChain, EmptyGroupGivesAnEmptyChainThatIgnoresAdvances) {
    RouteWorld w(0, {.chainTags = {}});
    EXPECT_EQ(w.path->Count1, 0);
    // With a length of 0 there is no checkpoint to leave or activate.
    w.path->GoToNextCheckPoint();
    w.rt.frame(RouteWorld::kStep);
    EXPECT_EQ(w.path->Count, 0);
}

TEST(CheckpointChain, ChainForALevelWithoutAGroupStopsWithAClearError) {
    // Levels run from 0 to kLevels - 1, so this is the first one without a group.
    EXPECT_THROW(RouteWorld w(RouteWorld::kLevels), rt::FatalError);
}
