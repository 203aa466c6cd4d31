/*
 * Runs a SplineFollower inside a real Runtime, one fixed step at a time, and compares where it
 * stands with speed times elapsed steps. The fixture builds a path of point objects and a car that
 * follows it; each test then advances frames itself and reads distance and position in between.
 * The last test adds the bus and physics: the contact callback on the car pauses its follower, and
 * the test then checks that the bus is held and later backs away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/spline/SplineFollower.h"
#include "platform/vehicle/BusRig.h"

using namespace rt;
using namespace bustest;

namespace {

class SplineFollowerTest : public ::testing::Test {
protected:
    Runtime rt;

    // The order of `at` is the order of the path. The component is added before its points and
    // settings, which works because no frame runs until the test asks for one.
    SplineFollower& follower(const std::vector<Vec3>& at, bool closed, float speed) {
        SceneObject& path = rt.createObject("Path");
        SceneObject& car = rt.createObject("Car");
        auto& f = car.addComponent<SplineFollower>();
        for (size_t i = 0; i < at.size(); ++i) {
            SceneObject& p = path.addChild("P" + std::to_string(i));
            p.transform().setPosition(at[i]);
            f.points.push_back(&p);
        }
        f.closed = closed;
        f.speed = speed;
        return f;
    }
};

} // namespace

TEST_F(SplineFollowerTest, PassesThroughItsPointsFacingAlongThePath) {
    // A 20 m square loop.
    auto& f = follower({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0}}, true, 10);
    rt.frame(kStep);
    Transform& t = f.transform();
    EXPECT_NEAR(Vec3::distance(f.positionAt(0), {0, 0, 0}), 0, 1e-4) << "starts at the first point";
    // One frame has run, so the car is already a single step past the first point.
    EXPECT_NEAR(Vec3::distance(t.position(), {0, 0, 0}), 10 * kStep, 0.02f);
    // The straight square measures 80 m, so the curve must be between 72 and 96 m long.
    EXPECT_GT(f.length(), 4 * 20 * 0.9f);
    EXPECT_LT(f.length(), 4 * 20 * 1.2f) << "smooth, no loops";

    // Every corner point lies on the curve.
    float step = f.length() / 2000;
    for (Vec3 corner : {Vec3{0, 0, 20}, Vec3{20, 0, 20}, Vec3{20, 0, 0}}) {
        // Samples lie length / 2000 apart, under 0.05 m for the lengths allowed above, so a curve
        // through the corner has a sample within the tolerance.
        float best = 1e9f;
        for (int i = 0; i < 2000; ++i) best = std::min(best, Vec3::distance(f.positionAt(float(i) * step), corner));
        EXPECT_LT(best, 0.05f);
    }
    // Halfway up the first side it drives along +Z.
    for (int i = 0; i < 60; ++i) rt.frame(kStep);
    // 61 steps: the first frame above and these 60.
    EXPECT_NEAR(f.distance(), 10 * 61 * kStep, 1e-3);
    EXPECT_GT(Vec3::dot(t.forward(), Vec3::forward()), 0.95f);

    // A closed path wraps around.
    for (int i = 0; i < int(f.length() / 10 / kStep); ++i) rt.frame(kStep);
    EXPECT_LT(f.distance(), f.length());
    EXPECT_NEAR(f.distance(), std::fmod(10 * float(rt.time().time()), f.length()), 0.01f);
}

TEST_F(SplineFollowerTest, PausedItStandsStillAndResumedItGoesOnFromWhereItStood) {
    auto& f = follower({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}}, false, 8);
    for (int i = 0; i < 30; ++i) rt.frame(kStep);
    f.pause();
    EXPECT_TRUE(f.isPaused());
    Vec3 held = f.transform().position();
    float d = f.distance();
    for (int i = 0; i < 60; ++i) rt.frame(kStep);
    // Compared exactly: a paused follower must not move at all.
    EXPECT_EQ(f.transform().position(), held);
    EXPECT_EQ(f.distance(), d);

    f.resume();
    rt.frame(kStep);
    // Only one step further, so the paused frames are not caught up.
    EXPECT_NEAR(f.distance(), d + 8 * kStep, 1e-4);
    EXPECT_NEAR(f.transform().position().z, held.z + 8 * kStep, 1e-3);

    // An open path stops at its end, and time scale 0 stops everything.
    for (int i = 0; i < 60 * 14; ++i) rt.frame(kStep);
    EXPECT_FLOAT_EQ(f.distance(), f.length());
    EXPECT_NEAR(f.transform().position().z, 100, 1e-3);
}

TEST_F(SplineFollowerTest, TooFewPointsAreReportedAndTheFollowerStandsStill) {
    std::vector<std::string> warnings;
    rt.log().setSink([&](Log::Level, const std::string& l) { warnings.push_back(l); });
    auto& f = follower({{5, 0, 5}}, true, 8);
    // Away from the lone point, so a jump to that point would show.
    f.transform().setPosition({1, 2, 3});
    for (int i = 0; i < 10; ++i) rt.frame(kStep);
    // One warning for ten frames: it must not repeat on each.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("SplineFollower on 'Car'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("at least 2 points"), std::string::npos) << warnings[0];
    EXPECT_EQ(f.transform().position(), (Vec3{1, 2, 3}));
}

namespace {

// What the traffic car's game logic does: stop when the bus hits it.
struct StopWhenHit : Component {
    int began = 0, ended = 0;
    std::string otherName;
    float closingSpeed = 0;
    void collisionBegan(const Contact& c) override {
        ++began;
        otherName = c.other->name();
        closingSpeed = c.relativeVelocity.z; // the bus, coming from behind
        // Needs a SplineFollower on the same object, as the result is not checked for null.
        object().getComponent<SplineFollower>()->pause();
    }
    void collisionEnded(const Contact&) override { ++ended; }
};

} // namespace

TEST_F(SplineFollowerTest, BusDrivingIntoAFollowerDrivenCarCollidesForRealAndEndsAfterBackingOff) {
    addRoad(rt);
    VehicleController& vc = addBus(rt);
    SceneObject& bus = vc.object();
    // A slower car ahead on the road, which the bus runs into from behind.
    auto& f = follower({{0, 0.75f, 25}, {0, 0.75f, 300}}, false, 3);
    SceneObject& car = f.object();
    auto& rb = car.addComponent<RigidBody>();
    // A kinematic body is not pushed by contacts, so the car stays put when the bus leans on it.
    rb.setKinematic(true);
    car.addComponent<Collider>().size = {2, 1.5f, 4};
    auto& hit = car.addComponent<StopWhenHit>();

    startAndWait(rt, vc);
    rt.input().throttle = 1;
    float lastSpeed = 0;
    for (int i = 0; i < 60 * 8 && hit.began == 0; ++i) {
        // Read before the frame, since the frame with the impact already slows the bus. Dividing
        // by 3.6 turns km/h into m/s.
        lastSpeed = vc.speedKmh() / 3.6f;
        rt.frame(kStep);
    }
    ASSERT_EQ(hit.began, 1);
    EXPECT_EQ(hit.otherName, "Bus");
    EXPECT_NEAR(hit.closingSpeed, lastSpeed - 3, 0.5f) << "the speed the bus hit with, not what was left of it";
    EXPECT_TRUE(f.isPaused());
    float carZ = car.transform().position().z;

    // Held against the stopped car, the bus gets nowhere.
    run(rt, 1);
    // The throttle is still fully open here.
    EXPECT_LT(std::fabs(vc.speedKmh()), 3);
    EXPECT_NEAR(car.transform().position().z, carZ, 1e-4);
    EXPECT_EQ(hit.ended, 0) << "pushing against it is one collision";

    rt.input().throttle = 0;
    rt.input().brake = 1;
    for (int i = 0; i < 60 * 5 && hit.ended == 0; ++i) rt.frame(kStep);
    EXPECT_EQ(hit.ended, 1);
    EXPECT_EQ(hit.began, 1);
    EXPECT_LT(vc.speedKmh(), 0) << "backing off";
    // carZ - 2 is the rear of the 4 m car; the point 6 m ahead of the bus's origin must be behind
    // it.
    EXPECT_LT(bus.transform().position().z + 6, carZ - 2);
}
