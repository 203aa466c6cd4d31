/*
 * Tests a walker that follows a list of waypoints in two ways, boarding (PessengerMoveMent,
 * MoveToward) and leaving (PessengerMoveMent1, MoveToward1), which share the list and the index
 * Count. The fixture starts the walker once, and each test then fills the list, begins a walk and
 * steps frames. Progress is read from Count, the walk flags, the figure's position and facing, and
 * the animator's flags. Steps of 0.1 a frame make the frame counts predictable.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <vector>

#include "actors/WayPointScript.h"
#include "platform/core/FatalError.h"
#include "platform/core/Runtime.h"
#include "platform/media/Animator.h"

using rt::Vec3;

namespace {

constexpr double kStep = 1.0 / 60;

void expectNear(const Vec3& got, const Vec3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// A figure with an animator and a walker, started, with a point to look at when seated.
class WayPointScriptTest : public ::testing::Test {
protected:
    rt::Runtime rt;
    rt::SceneObject& figure = rt.createObject("Figure");
    rt::Animator& ani = figure.addComponent<rt::Animator>();
    WayPointScript& walker = figure.addComponent<WayPointScript>();
    rt::SceneObject& look = rt.createObject("Look");
    std::vector<std::string> flagLog; // "Walking=1", ... as the figure's animator changes

    void SetUp() override {
        // The listener gets every trace event as JSON text. Absent keys fall back to an empty
        // string or false, so events of other kinds are passed over without an error.
        rt.trace().setListener([this](const std::string& text) {
        nlohmann::json e = nlohmann::json::parse(text);
            if (e.value("event", "") == "animator" && e.value("object", "") == "Figure")
                flagLog.push_back(e.value("flag", "") + "=" + (e.value("value", false) ? "1" : "0"));
        });
        walker.Speed = 6; // 0.1 per frame
        walker.Distence = 0.01f;
        walker.LookAtPoint = &look;
        rt.frame(kStep); // start: the walker finds its animator
    }

    // Points are appended and named after the list's current size, so a second call would extend
    // the path instead of replacing it.
    void path(std::initializer_list<Vec3> points) {
        for (const Vec3& p : points) {
            auto& w = rt.createObject("W" + std::to_string(walker.MovToW.size()));
            w.transform().setPosition(p);
            walker.MovToW.push_back(&w);
        }
    }
    Vec3 pos() const { return figure.transform().position(); }
    Vec3 facing() const { return figure.transform().forward(); }
    // Height is dropped from the direction, so the figure is expected to turn level even toward a
    // point above or below it.
    void expectFacingPoint(const Vec3& point) const {
        Vec3 d = point - pos();
        expectNear(facing(), Vec3(d.x, 0, d.z).normalized());
    }
    bool walking() const { return walker.MoveToward || walker.MoveToward1; }
    // Frames until no walk is on; -1 if the limit passes first.
    int walkToTheEnd(int limit = 600) {
        for (int f = 1; f <= limit; ++f) {
            rt.frame(kStep);
            if (!walking()) return f;
        }
        return -1;
    }
};

} // namespace

TEST_F(WayPointScriptTest, BoardingWalksThePathInOrderAndSitsFacingTheLookAtPoint) {
    path({{0, 0, 1}, {0, 0, 2}, {1, 0, 2}});
    look.transform().setPosition({-5, 0, 2});
    walker.PessengerMoveMent();
    EXPECT_TRUE(ani.getBool("Walking")) << "the call itself starts the walking flag";

    std::vector<int> counts;
    while (walking() && counts.size() < 600) {
        rt.frame(kStep);
        counts.push_back(walker.Count);
    }
    ASSERT_FALSE(walker.MoveToward);
    // 1 + 1 + 1 units at 0.1 a frame; every landing is exact, so no frame is lost to the radius.
    EXPECT_EQ(counts.size(), 30u);
    // Count may rise by one at most between frames, so no waypoint is skipped.
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i] - counts[i - 1], 1) << "frame " << i;
    EXPECT_EQ(walker.Count, 2);
    expectNear(pos(), {1, 0, 2});
    EXPECT_FALSE(ani.getBool("Walking"));
    EXPECT_TRUE(ani.getBool("Sitting"));
    EXPECT_FALSE(ani.getBool("Upstair"));
    // From {1, 0, 2} the look-at point at {-5, 0, 2} lies straight along -X.
    expectNear(facing(), {-1, 0, 0});
    // Seated means seated: further frames change nothing.
    for (int i = 0; i < 10; ++i) rt.frame(kStep);
    expectNear(pos(), {1, 0, 2});
    EXPECT_TRUE(figure.activeSelf()) << "the walker never hides itself";
}

TEST_F(WayPointScriptTest, BoardingKeepsItsFacingWhileWalkingToWaypointOne) {
    // Waypoint 1 lies to the side of waypoint 0; the figure walks there sideways, still facing +Z.
    path({{0, 0, 1}, {1, 0, 1}});
    look.transform().setPosition({1, 0, -4});
    walker.PessengerMoveMent();
    rt.frame(kStep);
    expectNear(facing(), {0, 0, 1});
    while (walker.Count == 0 && walking()) rt.frame(kStep);
    // The loop above stops in the frame that reaches waypoint 0. Five more frames cover 0.5 of the
    // 1 unit to waypoint 1, so the figure is clearly on its way but has not arrived.
    for (int i = 0; i < 5; ++i) rt.frame(kStep);
    ASSERT_TRUE(walker.MoveToward);
    EXPECT_GT(pos().x, 0.3f);
    expectNear(facing(), {0, 0, 1});
    ASSERT_GT(walkToTheEnd(), 0);
    expectFacingPoint(look.transform().position()); // turned to the look-at point on arrival
}

TEST_F(WayPointScriptTest, LeavingKeepsItsFacingToTheLastButOneAndNeverTurnsToLookAtPoint) {
    figure.transform().setEulerAngles({0, 90, 0}); // facing +X
    path({{0, 0, 1}, {0, 0, 3}});
    // The point lies off to the -X side, so a turn toward it at the end could not be mistaken for
    // the expected +Z.
    look.transform().setPosition({-9, 0, 0});
    walker.PessengerMoveMent1();
    rt.frame(kStep);
    EXPECT_TRUE(ani.getBool("Walking"));
    expectNear(facing(), {1, 0, 0});
    while (walker.Count == 0 && walking()) rt.frame(kStep);
    // One more frame is needed because the facing changes only in a step taken with Count already
    // at the last index.
    rt.frame(kStep);
    expectNear(facing(), {0, 0, 1}); // heading for the last waypoint now
    ASSERT_GT(walkToTheEnd(), 0);
    EXPECT_FALSE(walker.MoveToward1);
    expectNear(pos(), {0, 0, 3});
    expectNear(facing(), {0, 0, 1});
    EXPECT_TRUE(ani.getBool("Sitting"));
    EXPECT_FALSE(ani.getBool("Walking"));
}

TEST_F(WayPointScriptTest, ASingleWaypointEndsByRadiusShortOfTheWaypoint) {
    walker.Distence = 0.25f;
    path({{0, 0, 1}});
    // The look-at point has the z at which the walk should stop, 0.8, so the final facing is
    // exactly +X.
    look.transform().setPosition({5, 0, 0.8f});
    walker.PessengerMoveMent();
    // After 7 steps 0.3 is left, still outside the radius of 0.25; the 8th step leaves 0.2 and
    // ends the walk in that same frame.
    EXPECT_EQ(walkToTheEnd(), 8); // 0.8 walked, 0.2 left: inside the radius
    EXPECT_EQ(walker.Count, 0);
    expectNear(pos(), {0, 0, 0.8f});
    expectNear(facing(), {1, 0, 0});
    EXPECT_TRUE(ani.getBool("Sitting"));
}

TEST_F(WayPointScriptTest, CountAdvancesOncePerWalkPerFrameAndMayEndInTheSameFrame) {
    // Every waypoint is already within reach: one advance a frame, then the end in the frame
    // that reaches the last index.
    walker.Distence = 0.5f;
    path({{0, 0, 0.1f}, {0, 0, 0.2f}, {0, 0, 0.3f}});
    walker.PessengerMoveMent();
    rt.frame(kStep);
    EXPECT_EQ(walker.Count, 1);
    EXPECT_TRUE(walker.MoveToward);
    rt.frame(kStep);
    EXPECT_EQ(walker.Count, 2);
    EXPECT_FALSE(walker.MoveToward);
}

TEST_F(WayPointScriptTest, BothWalksAtOnceTakeTwoStepsAndShareCount) {
    path({{0, 0, 0.1f}, {0, 0, 0.2f}, {0, 0, 5}});
    // Setting both flags by hand puts the two walks in one frame. Boarding steps from 0 to 0.1 and
    // raises Count to 1, then leaving steps on to 0.2 and raises it to 2.
    walker.MoveToward = true;
    walker.MoveToward1 = true;
    rt.frame(kStep);
    EXPECT_EQ(walker.Count, 2); // boarding reached waypoint 0, leaving reached waypoint 1
    expectNear(pos(), {0, 0, 0.2f});
}

TEST(WayPointScriptFreezeTest, NoMovementWithoutGameTimeOrSpeedButFlagsAndArrivalStillRun) {
    struct Case {
        const char* name;
        int speed;
        double timeScale;
    };
    // Both cases make the step length zero, one through the speed and the other through the
    // frame's game time, and must behave alike.
    for (const Case& c : {Case{"speed 0", 0, 1.0}, Case{"time scale 0", 6, 0.0}}) {
        SCOPED_TRACE(c.name);
        rt::Runtime local;
        auto& far = local.createObject("Far");
        auto& farAni = far.addComponent<rt::Animator>();
        auto& farWalker = far.addComponent<WayPointScript>();
        auto& near = local.createObject("Near");
        auto& nearAni = near.addComponent<rt::Animator>();
        auto& nearWalker = near.addComponent<WayPointScript>();
        auto& target = local.createObject("T");
        target.transform().setPosition({0, 0, 2});
        auto& lookAt = local.createObject("L");
        lookAt.transform().setPosition({3, 0, 1.6f});
        for (WayPointScript* w : {&farWalker, &nearWalker}) {
            w->MovToW = {&target};
            w->LookAtPoint = &lookAt;
            w->Distence = 0.5f;
            w->Speed = c.speed;
        }
        // This walker is 0.4 from the target, inside the radius of 0.5, while the other stays 2
        // away and can never arrive without moving.
        near.transform().setPosition({0, 0, 1.6f});
        // This frame runs before time is stopped so that both walkers have started and found their
        // animators before a walk begins.
        local.frame(kStep);
        local.setTimeScale(c.timeScale);
        farWalker.PessengerMoveMent();
        nearWalker.PessengerMoveMent();
        // The flag is raised after the call, so finding it off later proves that the running walk
        // clears it, even without movement.
        farAni.setBool("Upstair", true);
        for (int i = 0; i < 30; ++i) local.frame(kStep);

        expectNear(far.transform().position(), {0, 0, 0});
        EXPECT_TRUE(farWalker.MoveToward);
        EXPECT_TRUE(farAni.getBool("Walking"));
        EXPECT_FALSE(farAni.getBool("Upstair"));
        // The one already inside the radius still arrives and sits.
        expectNear(near.transform().position(), {0, 0, 1.6f});
        EXPECT_FALSE(nearWalker.MoveToward);
        EXPECT_TRUE(nearAni.getBool("Sitting"));
        expectNear(near.transform().forward(), {1, 0, 0});
    }
}

TEST_F(WayPointScriptTest, AnInactiveWalkerStandsAndResumesWhereItWas) {
    path({{0, 0, 3}});
    walker.PessengerMoveMent();
    for (int i = 0; i < 10; ++i) rt.frame(kStep);
    // Ten frames have covered 1 of the 3 units. The 60 inactive frames must add nothing, which
    // leaves 2 units, or 20 frames, once the figure is active again.
    figure.setActive(false);
    for (int i = 0; i < 60; ++i) rt.frame(kStep);
    expectNear(pos(), {0, 0, 1});
    EXPECT_TRUE(walker.MoveToward);
    figure.setActive(true);
    EXPECT_EQ(walkToTheEnd(), 20);
}

TEST_F(WayPointScriptTest, RestartingAFinishedWalkEndsItInTheNextFrame) {
    walker.Distence = 0.25f;
    path({{0, 0, 0.5f}, {0, 0, 1}});
    // With a radius of 0.25 the first walk stops at z = 0.8, level with this point.
    look.transform().setPosition({-5, 0, 0.8f});
    walker.PessengerMoveMent();
    ASSERT_GT(walkToTheEnd(), 0);
    ASSERT_EQ(walker.Count, 1);

    // Boarding again: "Walking" on at the call, off again after one frame, the turn repeated.
    figure.transform().setEulerAngles({0, 0, 0});
    // The log is emptied so that it holds only what the restart changes. Two calls must then give
    // a single "Walking=1".
    flagLog.clear();
    walker.PessengerMoveMent();
    walker.PessengerMoveMent(); // a second call while boarding changes nothing
    EXPECT_EQ(walkToTheEnd(1), 1);
    EXPECT_EQ(flagLog, (std::vector<std::string>{"Walking=1", "Walking=0"}));
    // The expected direction is worked out from where the figure now stands, since the restarted
    // walk can still take a step before it ends.
    expectFacingPoint(look.transform().position());
    EXPECT_TRUE(ani.getBool("Sitting"));

    // Leaving with the same list and Count: over at once, and no turn.
    figure.transform().setEulerAngles({0, 0, 0});
    // The flag is still on from boarding and is cleared here, so finding it on again shows that
    // the leaving walk set it.
    ani.setBool("Sitting", false);
    walker.PessengerMoveMent1();
    EXPECT_FALSE(ani.getBool("Walking")) << "the leaving call sets no flag itself";
    EXPECT_EQ(walkToTheEnd(1), 1);
    EXPECT_EQ(walker.Count, 1);
    EXPECT_TRUE(ani.getBool("Sitting"));
    expectNear(facing(), {0, 0, 1});
}

TEST_F(WayPointScriptTest, ACountOutsideTheListIsAFatalErrorNamingTheWalker) {
    path({{0, 0, 1}});
    // The list has one entry, so index 1 is the first one past its end.
    walker.Count = 1;
    walker.MoveToward = true;
    try {
        rt.frame(kStep);
        FAIL() << "expected a fatal error";
    } catch (const rt::FatalError& e) {
        // Only the object's name is looked for, which leaves the rest of the message free to
        // change.
        EXPECT_NE(std::string(e.what()).find("Figure"), std::string::npos) << e.what();
    }
}
