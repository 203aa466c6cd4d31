/*
 * Takes a walker with one target through start, walk, arrival and the delayed hiding, one frame at
 * a time. The fixture puts the target 5 units away and makes a frame worth 0.1, so the tests can
 * expect exact frame counts. A walk begins through the call or by setting MoveToward directly, and
 * the same flag dropping marks its end; the hiding is then counted separately.
 */
#include <gtest/gtest.h>

#include "actors/PessengerAi.h"
#include "platform/core/Runtime.h"
#include "platform/media/Animator.h"

using rt::Vec3;

namespace {

constexpr double kStep = 1.0 / 60;
constexpr int kHideFrames = 30; // 0.5 s

class PessengerAiTest : public ::testing::Test {
protected:
    rt::Runtime rt;
    rt::SceneObject& figure = rt.createObject("Figure");
    rt::Animator& ani = figure.addComponent<rt::Animator>();
    PessengerAi& walker = figure.addComponent<PessengerAi>();
    rt::SceneObject& target = rt.createObject("Target");

    void SetUp() override {
        target.transform().setPosition({3, 0, 4}); // 5 away
        walker.MovToW = &target;
        walker.Speed = 6; // 0.1 a frame
        walker.Distence = 0.05f;
    }
    // Frames until the walk flag drops (the frame of arrival); -1 past the limit.
    int framesToArrival(int limit = 600) {
        // The flag is read after each frame, so the result includes the frame of arrival. With no
        // walk on, the result is 1, so callers must begin one first.
        for (int f = 1; f <= limit; ++f) {
            rt.frame(kStep);
            if (!walker.MoveToward) return f;
        }
        return -1;
    }
};

} // namespace

TEST_F(PessengerAiTest, WalksToItsTargetFacingItAndHidesHalfASecondAfterArrival) {
    rt.frame(kStep); // started, not walking
    EXPECT_TRUE(figure.transform().position() == Vec3());
    walker.PessengerMoveMent();
    EXPECT_TRUE(ani.getBool("Walking"));
    rt.frame(kStep);
    Vec3 f = figure.transform().forward();
    EXPECT_NEAR(f.x, 0.6f, 1e-4f);
    EXPECT_NEAR(f.z, 0.8f, 1e-4f);

    EXPECT_EQ(framesToArrival(), 49); // 5 units in 50 steps, counting the one above
    EXPECT_FALSE(ani.getBool("Walking"));
    EXPECT_LE(Vec3::distance(figure.transform().position(), target.transform().position()), 0.05f);
    for (int i = 0; i < kHideFrames - 1; ++i) rt.frame(kStep);
    EXPECT_TRUE(figure.activeSelf());
    rt.frame(kStep);
    EXPECT_FALSE(figure.activeSelf());
}

TEST_F(PessengerAiTest, StartsWalkingFromTheSceneFlagAndStopsAtOnceWhenAlreadyThere) {
    // The figure stands 0.04 from the target, inside the radius of 0.05, so the first frame
    // already counts as arrival.
    figure.transform().setPosition({3, 0, 4.04f});
    walker.MoveToward = true; // as set in the scene: walks from level start
    EXPECT_EQ(framesToArrival(1), 1);
    for (int i = 0; i < kHideFrames - 1; ++i) rt.frame(kStep);
    EXPECT_TRUE(figure.activeSelf());
    rt.frame(kStep);
    EXPECT_FALSE(figure.activeSelf());
}

TEST_F(PessengerAiTest, TimeScaleZeroFreezesTheWalkAndTheHideTimer) {
    walker.MoveToward = true;
    rt.frame(kStep);
    rt.setTimeScale(0);
    Vec3 at = figure.transform().position();
    // At normal time these 120 frames would cover 12 units, more than the whole path, so a walk
    // that ignored the time scale would show.
    for (int i = 0; i < 120; ++i) rt.frame(kStep);
    EXPECT_TRUE(figure.transform().position() == at);
    EXPECT_TRUE(walker.MoveToward);

    rt.setTimeScale(1);
    ASSERT_GT(framesToArrival(), 0);
    rt.setTimeScale(0);
    // This pause is four times as long as the hide delay.
    for (int i = 0; i < 120; ++i) rt.frame(kStep);
    EXPECT_TRUE(figure.activeSelf());
    rt.setTimeScale(1);
    for (int i = 0; i < kHideFrames; ++i) rt.frame(kStep);
    EXPECT_FALSE(figure.activeSelf());
}
