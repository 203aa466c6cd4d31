#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/AI.h"
#include "levels/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/spline/SplineFollower.h"

namespace {

constexpr double kStep = 1.0 / 60;

// A traffic vehicle on a short path, the player bus, a piece of road, and a route-mode level
// controller holding three passenger reactions. The controller's object stays inactive so its
// level set-up never runs; only its reaction list is used.
class AITest : public ::testing::Test {
protected:
    rt::Runtime rt;
    rt::SceneObject& level = rt.createObject("Level");
    rt::SceneObject& vehicle = rt.createObject("Car");
    rt::SceneObject& bus = rt.createObject("Bus");
    rt::SceneObject& road = rt.createObject("Road");
    std::vector<rt::SceneObject*> reactions;
    rt::SplineFollower* follower = nullptr;
    AI* ai = nullptr;
    GameManager* gm = nullptr;
    int frames = 0; // since the start of the test's timeline

    void SetUp() override {
        level.setActive(false);
        gm = &level.addComponent<GameManager>();
        for (int i = 0; i < 3; ++i) {
            auto& r = rt.createObject("Reaction" + std::to_string(i));
            reactions.push_back(&r);
            gm->PesMode.push_back(&r);
        }
        GameManager::Instance = gm;

        auto& a = rt.createObject("PathA");
        auto& b = rt.createObject("PathB");
        b.transform().setPosition({0, 0, 100});
        follower = &vehicle.addComponent<rt::SplineFollower>();
        follower->points = {&a, &b};
        ai = &vehicle.addComponent<AI>();
        bus.setTag("Player");
        rt.frame(kStep);
        frames = 0;
    }
    void TearDown() override { GameManager::Instance = nullptr; }

    static rt::Contact with(rt::SceneObject& o) {
        rt::Contact c;
        c.other = &o;
        return c;
    }
    // Runs up to the given mark of the timeline, in frames of 1/60 s.
    void runTo(double seconds) {
        int until = int(std::lround(seconds * 60));
        while (frames < until) {
            rt.frame(kStep);
            ++frames;
        }
    }
    int shown() const {
        int n = 0;
        for (auto* r : reactions) n += r->activeSelf() ? 1 : 0;
        return n;
    }
    int shownIndex() const {
        for (size_t i = 0; i < reactions.size(); ++i)
            if (reactions[i]->activeSelf()) return int(i);
        return -1;
    }
};

} // namespace

TEST_F(AITest, PlayerContactStopsTheVehicleAndShowsOneReactionForTwoSeconds) {
    ASSERT_EQ(shown(), 3);
    ai->collisionBegan(with(bus));
    EXPECT_TRUE(follower->isPaused());
    EXPECT_EQ(shown(), 1) << "every other reaction is hidden";
    runTo(2.0 - kStep);
    EXPECT_EQ(shown(), 1);
    runTo(2.0);
    EXPECT_EQ(shown(), 0);
    // The bus stays against the vehicle: it stays stopped.
    runTo(20.0);
    EXPECT_TRUE(follower->isPaused());
}

TEST_F(AITest, DrivesOnFourSecondsOfGameTimeAfterTheBusComesOff) {
    ai->collisionBegan(with(bus));
    ai->collisionEnded(with(bus));
    rt.setTimeScale(0);
    for (int i = 0; i < 600; ++i) rt.frame(kStep);
    EXPECT_TRUE(follower->isPaused());
    EXPECT_EQ(shown(), 1);
    rt.setTimeScale(1);
    runTo(2.0);
    EXPECT_EQ(shown(), 0);
    runTo(4.0 - kStep);
    EXPECT_TRUE(follower->isPaused());
    runTo(4.0);
    EXPECT_FALSE(follower->isPaused());
}

TEST_F(AITest, EachSeparationResumesOnItsOwnClockWhateverCameAfter) {
    ai->collisionBegan(with(bus));
    runTo(1.0);
    ai->collisionEnded(with(bus));
    runTo(2.0);
    ai->collisionBegan(with(bus)); // back against the vehicle within 4 s
    EXPECT_TRUE(follower->isPaused());
    runTo(5.0 - kStep);
    EXPECT_TRUE(follower->isPaused());
    runTo(5.0);
    EXPECT_FALSE(follower->isPaused()) << "the first separation resumes it, bus or no bus";
    runTo(6.0);
    ai->collisionEnded(with(bus));
    runTo(7.0);
    ai->collisionBegan(with(bus));
    EXPECT_TRUE(follower->isPaused());
    runTo(10.0);
    EXPECT_FALSE(follower->isPaused()) << "the second separation's resume, 4 s after it";
}

TEST_F(AITest, AnEarlierContactHidesItsOwnPickAtItsTwoSecondMark) {
    gm->PesMode = {reactions[0]}; // both contacts pick the same reaction
    ai->collisionBegan(with(bus));
    runTo(1.0);
    ai->collisionBegan(with(bus));
    EXPECT_TRUE(reactions[0]->activeSelf());
    runTo(2.0);
    EXPECT_FALSE(reactions[0]->activeSelf()) << "the second display ends early";
    runTo(3.0);
    EXPECT_FALSE(reactions[0]->activeSelf());
}

TEST_F(AITest, ThePickCoversEveryReaction) {
    std::vector<int> picks(reactions.size(), 0);
    for (int i = 0; i < 300; ++i) {
        ai->collisionBegan(with(bus));
        ASSERT_EQ(shown(), 1);
        ++picks[size_t(shownIndex())];
    }
    for (size_t i = 0; i < picks.size(); ++i) EXPECT_GT(picks[i], 60) << "reaction " << i;
}

TEST_F(AITest, ContactsWithAnythingButThePlayerChangeNothing) {
    for (const char* tag : {"Untagged", "PesMode1", "player", "Player "}) {
        SCOPED_TRACE(tag);
        road.setTag(tag);
        ai->collisionBegan(with(road));
        EXPECT_FALSE(follower->isPaused());
        EXPECT_EQ(shown(), 3);
    }
    // Stopped by the bus, the vehicle is not resumed by the road coming off.
    ai->collisionBegan(with(bus));
    ai->collisionEnded(with(road));
    runTo(10.0);
    EXPECT_TRUE(follower->isPaused());
}
