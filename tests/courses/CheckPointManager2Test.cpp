// The coin course's reactions of the bus, on the small scene of levels/CoinCourseScene.h:
// checkpoints and coins, the failure zone, the rollers' release, slow motion and its ends, the
// speed boost, and the finish with its fireworks.
#include <gtest/gtest.h>

#include <string>

#include "levels/CoinCourseScene.h"

using coincourse::World;

namespace {

// The level running, the count-down over.
struct Course : World {
    // Building a Course already plays the world up to 7.05 real seconds, so a test can enter
    // volumes straight away. The time its checks measure starts after that.
    explicit Course(int level = 0, int coins = 0) : World(level, 0, coins) { runToReal(7.05); }
    int popUpsShown() {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += shown("UI/PopUp" + std::to_string(i));
        return n;
    }
};

} // namespace

TEST(CoinCourse, CoinsAddFiveEachAndTheLabelShowsTheTotal) {
    Course w(0, 40); // coins carried over from an earlier level
    EXPECT_EQ(w.label(), "coins") << "the scene's text until the first coin of the level";
    for (int i = 0; i < 3; ++i) w.enter(w.levelObject("Coin" + std::to_string(i)));
    // The total goes on from the 40 carried over: 40 + 3 * 5 = 55.
    EXPECT_EQ(CheckPointManager2::coins, 55);
    EXPECT_EQ(w.label(), "55");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(w.levelObject("Coin" + std::to_string(i)).activeSelf());
}

TEST(CoinCourse, TheLastCheckpointEnteredIsTheRespawnPoint) {
    Course w;
    rt::SceneObject& cp0 = w.levelObject("CP0");
    rt::SceneObject& cp1 = w.levelObject("CP1");
    w.enter(cp0);
    EXPECT_TRUE(GameManager2::Check == &cp0);
    EXPECT_FALSE(cp0.child(0).activeSelf());
    EXPECT_TRUE(cp1.child(0).activeSelf());
    w.enter(cp1);
    // Entering the same checkpoint twice changes nothing. Going back to CP0 below does, because
    // the latest entry wins and not the furthest one.
    w.enter(cp1);
    EXPECT_TRUE(GameManager2::Check == &cp1);
    w.enter(cp0); // back to an older one
    EXPECT_TRUE(GameManager2::Check == &cp0);
}

TEST(CoinCourse, TheFailureZoneFailsTheLevelAndKeepsTheSlowMotion) {
    Course w;
    w.enter(w.volume("Pick"));
    // Just past the half second of game time that Pick waits, so the slow motion is on when the
    // failure comes.
    w.runGame(0.55);
    ASSERT_DOUBLE_EQ(w.scale(), 0.2);
    w.enter(w.volume("CLOSE"));
    EXPECT_TRUE(w.gm().isFail);
    EXPECT_TRUE(w.shown("UI/Failed"));
    EXPECT_DOUBLE_EQ(w.scale(), 0.2);
    w.enter(w.volume("Untagged"));
    w.enter(w.volume("coin")); // tags compare exactly
    EXPECT_EQ(CheckPointManager2::coins, 0);
}

TEST(CoinCourse, GoReleasesTheRollersOneByOneEveryFortiethOfAGameSecond) {
    Course w;
    auto held = [&](int r) { return w.at("Roller" + std::to_string(r)).getComponent<rt::RigidBody>()->isKinematic(); };
    // At full speed a frame is 1/60 s, longer than half the wait, and the measured time would be
    // too coarse to tell much.
    w.rt.setTimeScale(0.25); // 0.025 s of game time is six frames of real time
    w.enter(w.volume("Go"));
    EXPECT_FALSE(held(0)) << "the first at once";
    EXPECT_TRUE(held(1));
    double second = w.gameTimeUntil([&] { return !held(1); });
    EXPECT_TRUE(held(2));
    // Measured from the release of the second roller, not from the entry, so both waits are
    // compared with 0.025 s. The tolerance is one slowed frame, 1/240 s.
    double third = w.gameTimeUntil([&] { return !held(2); });
    EXPECT_NEAR(second, 0.025, World::kDt * 0.25 + 1e-9);
    EXPECT_NEAR(third, 0.025, World::kDt * 0.25 + 1e-9);
}

TEST(CoinCourse, PickStartsTheSlowMotionShotHalfAGameSecondLaterAndDropEndsIt) {
    Course w;
    w.enter(w.volume("Pick"));
    EXPECT_EQ(w.popUpsShown(), 1);
    EXPECT_FALSE(w.shown("UI/PopUp3")) << "one of the first three";
    EXPECT_DOUBLE_EQ(w.scale(), 1.0);
    double lead = w.gameTimeUntil([&] { return w.scale() != 1.0; });
    // The wait runs at normal speed, so the change can be seen up to one full frame away from 0.5
    // s.
    EXPECT_NEAR(lead, 0.5, World::kDt);
    EXPECT_DOUBLE_EQ(w.scale(), 0.2);
    EXPECT_TRUE(w.shown("SlowMoBuscam"));
    EXPECT_FALSE(w.shown("MainDriveCam"));

    w.enter(w.volume("Drop"));
    EXPECT_DOUBLE_EQ(w.scale(), 1.0);
    EXPECT_FALSE(w.shown("SlowMoBuscam"));
    EXPECT_TRUE(w.shown("MainDriveCam"));
    EXPECT_EQ(w.popUpsShown(), 0);
}

TEST(CoinCourse, DropWithoutPickHidesTheFirstFourPopUpsAndSwitchesToTheChaseCamera) {
    Course w;
    // The state Drop has to clear is set up by hand: pop-ups shown, chase camera off, time at half
    // speed. This shows that Drop does not rely on anything Pick did.
    for (int i = 0; i < 4; ++i) w.at("UI/PopUp" + std::to_string(i)).setActive(true);
    w.at("MainDriveCam").setActive(false);
    w.rt.setTimeScale(0.5);
    w.enter(w.volume("Drop"));
    EXPECT_EQ(w.popUpsShown(), 0);
    EXPECT_TRUE(w.shown("MainDriveCam"));
    EXPECT_DOUBLE_EQ(w.scale(), 1.0);
}

TEST(CoinCourse, ResumeAndTheCoinContinueEndTheSlowMotion) {
    Course w(0, 50);
    w.enter(w.volume("Pick"));
    w.runGame(0.55);
    w.gm().GameMangerUIFunc("Resume");
    EXPECT_DOUBLE_EQ(w.scale(), 1.0);
    // Resume has put the scale back to 1, so a second Pick is needed before the continue has any
    // slow motion to end. The failure in between keeps it, as an earlier test checks.
    w.enter(w.volume("Pick"));
    w.runGame(0.55);
    w.enter(w.volume("CLOSE"));
    w.gm().Coinsss();
    EXPECT_DOUBLE_EQ(w.scale(), 1.0);
}

TEST(CoinCourse, TheBoostSetsFiftyMetresASecondAlongTheHeadingWhateverItsImpulse) {
    // With no impulse and with a large one the speed comes out the same, so the value in check has
    // no effect on the result.
    for (float impulse : {0.0f, 20000.0f}) {
        SCOPED_TRACE(impulse);
        Course w(1); // the start point of level 1 is turned 30 degrees
        w.cpm().check = impulse;
        w.enter(w.volume("Speed"));
        rt::Vec3 v = w.body().velocity();
        // The turned start point matters here: a boost along a fixed world axis would pass on an
        // unturned bus. Comparing whole vectors checks direction and speed together.
        rt::Vec3 want = w.at("World/Bus").transform().forward() * 50.0f;
        EXPECT_LT(rt::Vec3::distance(v, want), 1e-3f);
    }
}

struct FinishCase {
    int level; // its fireworks have coincourse::kBursts[level % 3] bursts
    int bursts;
};

class CoinCourseFinish : public ::testing::TestWithParam<FinishCase> {};

TEST_P(CoinCourseFinish, BurstsEveryPointFifteenGameSecondsThenCompletesAndHoldsTheBus) {
    const FinishCase& f = GetParam();
    Course w(f.level, 30);
    // Progress is put at the level being played, so that completing it unlocks exactly one more.
    w.rt.store().write("LevelsUnlocked2", f.level);
    w.enter(w.volume("Finish"));
    EXPECT_EQ(w.popUpsShown(), 1);
    EXPECT_FALSE(w.gm().isComp);
    // The small extra carries the run over the exact half second, where the fireworks begin.
    w.runGame(0.5 + 1e-6);
    rt::SceneObject& fireworks = *w.gm().FireWork1[size_t(f.level)];
    EXPECT_TRUE(w.gm().isComp);
    EXPECT_DOUBLE_EQ(w.scale(), 0.25);
    EXPECT_TRUE(fireworks.activeSelf());
    EXPECT_TRUE(w.shown("SlowMoBuscam"));
    EXPECT_FALSE(w.shown("MainDriveCam"));

    int seen = 0;
    // Looks at the bursts each time the condition is tested, until the panel shows. The time
    // counts from the start of the fireworks: five bursts take 0.75 s, two take 0.3 s, and none
    // brings the panel up almost at once.
    double completedAfter = w.gameTimeUntil([&] {
        int n = 0;
        for (size_t k = 0; k < fireworks.childCount(); ++k) n += fireworks.child(k).activeSelf();
        EXPECT_GE(n, seen) << "bursts stay shown";
        // Keeps the latest count, including the one taken as the panel appears, which the check
        // after the loop compares with the full number.
        seen = n;
        return w.shown("UI/Complete");
    });
    EXPECT_EQ(seen, f.bursts);
    // 0.5 s before the fireworks, then 0.15 s per burst (a frame at 0.25 is 1/240 s of game time).
    EXPECT_NEAR(completedAfter, 0.15 * f.bursts, 2 * World::kDt * 0.25);
    // The 30 coins the level started with are paid out as 60 cash.
    EXPECT_EQ(w.rt.store().read("Cash"), 60);
    EXPECT_EQ(w.rt.store().read("LevelsUnlocked2"), f.level + 1);
    EXPECT_TRUE(w.body().isKinematic());
    EXPECT_DOUBLE_EQ(w.scale(), 0.25) << "the panel shows at the slow time scale";
    // A failure during or after the fireworks is ignored.
    w.enter(w.volume("CLOSE"));
    EXPECT_FALSE(w.shown("UI/Failed"));
}

// The rows cover many bursts, none and a few. Level 1, with none, shows that completion does not
// depend on a burst having been shown.
INSTANTIATE_TEST_SUITE_P(Bursts, CoinCourseFinish,
                         ::testing::Values(FinishCase{0, 5}, FinishCase{1, 0}, FinishCase{2, 2}),
                         [](const auto& info) { return "Bursts" + std::to_string(info.param.bursts); });

TEST(CoinCourse, TwoFinishEntriesRunTwoFireworksButPayOnce) {
    Course w(0, 30);
    w.enter(w.volume("Finish"));
    w.runGame(0.1);
    w.enter(w.volume("Finish"));
    // One sequence takes 0.5 + 5 * 0.15 = 1.25 s of game time, so both are over. Paying twice
    // would leave 120.
    w.runGame(3);
    EXPECT_TRUE(w.shown("UI/Complete"));
    EXPECT_EQ(w.rt.store().read("Cash"), 60);
}
