// Bodies at rest sleep, and wake whenever something could move them (PhysicsWorld.h).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace rt;

namespace {

// Frame counts in these tests read as time through this: 30 frames are half a second, 300 are 5 s.
constexpr double kStep = 1.0 / 60;

// Counts callbacks on whatever object it is added to. Trigger entries and solid contacts have
// separate counters, so a test can tell which kind was reported.
struct ContactLog : Component {
    int entered = 0, began = 0, ended = 0;
    void triggerEntered(const Contact&) override { ++entered; }
    void collisionBegan(const Contact&) override { ++began; }
    void collisionEnded(const Contact&) override { ++ended; }
};

// A 1 m box resting on a static ground whose top is at y = 0.
struct BoxOnGround {
    // Must stay the first member: the initialisers below run in declaration order, and each of
    // them uses the runtime.
    Runtime rt;
    PhysicsWorld& world = rt.system<PhysicsWorld>();
    SceneObject& ground = staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    RigidBody& box = body("Box", {0, 0.5f, 0});

    // Static because it gets a collider and no RigidBody. The position is the box's centre, so a 1
    // m high ground at y = -0.5 has its top at 0.
    SceneObject& staticBox(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
        SceneObject& o = rt.createObject(name);
        o.transform().setPosition(pos);
        auto& c = o.addComponent<Collider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    RigidBody& body(const std::string& name, Vec3 pos) {
        SceneObject& o = rt.createObject(name);
        o.transform().setPosition(pos);
        auto& rb = o.addComponent<RigidBody>();
        // With 2 kg, an impulse of 6 gives 3 m/s, the same speed the velocity case sets directly.
        rb.mass = 2;
        o.addComponent<Collider>();
        return rb;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) rt.frame(kStep);
    }
    // Steps until the body sleeps; false if it does not within 5 s.
    bool runUntilAsleep(const RigidBody& rb) {
        // Runs no frame if the body already sleeps. The state is read again after the loop, so
        // falling asleep on the last frame still counts.
        for (int i = 0; i < 300 && !rb.sleeping(); ++i) rt.frame(kStep);
        return rb.sleeping();
    }
    Vec3 at(const RigidBody& rb) const { return rb.transform().position(); }
};

// The scene is a plain struct beside the gtest base, so a test can also build further scenes of
// its own, one per case.
class SleepTest : public ::testing::Test, public BoxOnGround {};

} // namespace

TEST_F(SleepTest, ABodyAtRestSleepsWhereItIsAndKeepsItsContact) {
    // Added before the first frame, so the landing on the ground is counted too.
    auto& log = box.object().addComponent<ContactLog>();
    // Half a second of rest, not the 2 s of Bullet's own default.
    run(25);
    EXPECT_FALSE(box.sleeping());
    // Brackets the half second: still awake after 25 frames (0.42 s), asleep after 45 (0.75 s).
    run(20);
    EXPECT_TRUE(box.sleeping());
    ASSERT_TRUE(runUntilAsleep(box));
    Vec3 slept = at(box);
    run(120);
    EXPECT_TRUE(box.sleeping());
    // Compared exactly, without a tolerance: a sleeping body must not drift at all.
    EXPECT_EQ(at(box), slept);
    EXPECT_EQ(box.velocity(), Vec3{});
    EXPECT_EQ(log.began, 1);
    EXPECT_EQ(log.ended, 0) << "a sleeping body still rests on the ground";

    // A falling body, a body pushed along, a kinematic one do not sleep.
    RigidBody& falling = body("Falling", {5, 1000, 0});
    RigidBody& held = body("Held", {-5, 3, 0});
    held.setKinematic(true);
    run(200);
    // At 9.81 m/s² the 200 frames drop it about 55 m of its 1000, so it is still in the air here.
    EXPECT_FALSE(falling.sleeping());
    EXPECT_FALSE(held.sleeping());
}

// Each way of waking the sleeping box, and what the box does next.
TEST_F(SleepTest, ASleepingBodyWakesWhenAnythingCouldMoveIt) {
    enum class Then { Falls, Slides, Turns, Rises, StaysAwake };
    struct Case {
        const char* name;
        std::function<void(BoxOnGround&)> act;
        Then then;
    };
    const Case cases[] = {
        {"its transform moved by game code", [](BoxOnGround& t) { t.box.transform().setPosition({0, 3, 0}); }, Then::Falls},
        {"teleported", [](BoxOnGround& t) { t.box.teleport({0, 3, 0}, Quat{}); }, Then::Falls},
        {"a velocity", [](BoxOnGround& t) { t.box.setVelocity({3, 0, 0}); }, Then::Slides},
        {"a spin", [](BoxOnGround& t) { t.box.setAngularVelocity({0, 3, 0}); }, Then::Turns},
        {"an impulse", [](BoxOnGround& t) { t.box.addImpulse({6, 0, 0}); }, Then::Slides},
        {"a force", [](BoxOnGround& t) { t.box.addForce({600, 0, 0}); }, Then::Slides},
        {"the ground taken away", [](BoxOnGround& t) { t.ground.setActive(false); }, Then::Falls},
        {"the ground moved away", [](BoxOnGround& t) { t.ground.transform().setPosition({30, -0.5f, 0}); }, Then::Falls},
        {"the gravity turned upwards", [](BoxOnGround& t) { t.world.setGravity({0, 9.81f, 0}); }, Then::Rises},
        {"re-enabled",
         [](BoxOnGround& t) {
             // No frame runs between the two calls, so the box goes and returns within one step.
             t.box.object().setActive(false);
             t.box.object().setActive(true);
         },
         Then::StaysAwake},
        {"turned kinematic and back",
         [](BoxOnGround& t) {
             t.box.setKinematic(true);
             t.box.setKinematic(false);
         },
         Then::StaysAwake},
        {"a new mass", [](BoxOnGround& t) { t.box.mass = 5; }, Then::StaysAwake},
        {"a collider added", [](BoxOnGround& t) { t.box.object().addComponent<Collider>().center = {0, 1, 0}; },
         Then::StaysAwake},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, since some of them take the ground away or turn the
        // gravity.
        BoxOnGround t;
        ASSERT_TRUE(t.runUntilAsleep(t.box));
        Vec3 before = t.at(t.box);
        Quat turnedBefore = t.box.transform().rotation();
        c.act(t);
        t.run(1);
        // Checked after a single frame, before a box that merely stays put has had time to fall
        // asleep again.
        EXPECT_FALSE(t.box.sleeping());
        // Falls are measured from here, not from the sleeping position: two cases lift the box
        // from 0.5 to 3, and after half a second it is still above where it slept. The remaining
        // 29 frames drop it more than a metre, well past the 0.5 asked for.
        float startY = t.at(t.box).y;
        t.run(29);
        Vec3 p = t.at(t.box);
        switch (c.then) {
        case Then::Falls: EXPECT_LT(p.y, startY - 0.5f); break;
        case Then::Slides: EXPECT_GT(p.x - before.x, 0.3f); break;
        case Then::Turns: EXPECT_FALSE(t.box.transform().rotation() == turnedBefore); break;
        case Then::Rises: EXPECT_GT(p.y - before.y, 1.f); break;
        case Then::StaysAwake: break;
        }
    }
}

TEST_F(SleepTest, AKinematicBodyTurnedDynamicFalls) {
    RigidBody& held = body("Held", {5, 3, 0});
    held.setKinematic(true);
    run(200); // long past the time a resting body takes to sleep
    held.setKinematic(false);
    run(30);
    // Half a second of free fall is about 1.2 m, which takes it from 3 to roughly 1.8.
    EXPECT_LT(at(held).y, 2.f);
}

TEST_F(SleepTest, MovingBodiesWakeTheSleepingBodyTheyReach) {
    // A dynamic ball rolled into the box, a kinematic pusher moved into it by game code.
    for (bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic pusher" : "rolling ball");
        BoxOnGround t;
        RigidBody& pusher = t.body("Pusher", {-4, 0.5f, 0});
        pusher.setKinematic(kinematic);
        ASSERT_TRUE(t.runUntilAsleep(t.box));
        // Pushed only once the box sleeps; set earlier, the ball would reach it during the wait.
        if (!kinematic) pusher.setVelocity({6, 0, 0});
        for (int i = 0; i < 60; ++i) {
            // Covers 6 m in the 60 frames. The gap between the two 1 m boxes is 3 m, so the pusher
            // arrives about halfway through and shoves the box for the rest.
            if (kinematic) pusher.transform().setPosition(t.at(pusher) + Vec3{0.1f, 0, 0}); // 6 m/s
            t.rt.frame(kStep);
        }
        EXPECT_GT(t.at(t.box).x, 0.3f);
    }
}

TEST_F(SleepTest, WhatRestedOnABodyWakesWhenTheBodyGoesOrIsMoved) {
    for (bool remove : {true, false}) {
        SCOPED_TRACE(remove ? "taken out" : "moved by game code");
        BoxOnGround t;
        RigidBody& top = t.body("Top", {0, 1.5f, 0});
        // Waits for the upper body, then requires the lower one to sleep as well, so that neither
        // is awake when the support goes.
        ASSERT_TRUE(t.runUntilAsleep(top));
        ASSERT_TRUE(t.box.sleeping());
        if (remove) t.box.object().setActive(false);
        else t.box.teleport({10, 0.5f, 0}, Quat{});
        t.run(30);
        // Top starts at 1.5 and would come to rest on the ground at 0.5; below 1 it has clearly
        // lost its support.
        EXPECT_LT(t.at(top).y, 1.f);
    }
}

TEST_F(SleepTest, AVolumePlacedAroundASleepingBodyReportsItsEntry) {
    ASSERT_TRUE(runUntilAsleep(box));
    // Spans y from -1 to 2, so it also overlaps the static ground, yet the single entry expected
    // is the box's.
    SceneObject& volume = staticBox("Volume", {0, 0.5f, 0}, {3, 3, 3}, true);
    auto& log = volume.addComponent<ContactLog>();
    run(2);
    EXPECT_EQ(log.entered, 1);
}

TEST_F(SleepTest, ABodyKeptAwakeNeverSleeps) {
    BulletBridge::keepAwake(box);
    run(300);
    EXPECT_FALSE(box.sleeping());
    // Switching to kinematic and back must not lose the keep-awake setting, so the same 5 s wait
    // is repeated afterwards.
    box.setKinematic(true);
    box.setKinematic(false); // rebuilt
    run(300);
    EXPECT_FALSE(box.sleeping());
}
