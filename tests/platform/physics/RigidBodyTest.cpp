/*
 * Steps small physics scenes with a fixed frame time and checks where bodies and colliders end up,
 * against values worked out from mass, speed, box size and frame count. Each test gets a fresh
 * runtime; box() fills it, run() advances it, and the results are read back as transforms,
 * velocities or ray casts. Several changes are followed by a frame before the check, so that the
 * world takes them in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace rt;

namespace {

constexpr double kStep = 1.0 / 60;

class RigidBodyTest : public ::testing::Test {
protected:
    Runtime rt;
    // Bound from rt, so rt has to stay declared above it: members are initialised in declaration
    // order.
    PhysicsWorld& world = rt.system<PhysicsWorld>();

    // The collider keeps its default size, which the tests count on reaching half a unit from the
    // centre along each axis.
    RigidBody& box(const std::string& name, Vec3 pos, float mass = 2) {
        SceneObject& o = rt.createObject(name);
        o.transform().setPosition(pos);
        auto& rb = o.addComponent<RigidBody>();
        rb.mass = mass;
        o.addComponent<Collider>();
        return rb;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) rt.frame(kStep);
    }
};

} // namespace

TEST_F(RigidBodyTest, FallsUnderGravityAndCarriesImpulsesAndVelocities) {
    RigidBody& falling = box("Falling", {0, 100, 0});
    RigidBody& pushed = box("Pushed", {10, 0, 0}, 2);
    pushed.useGravity = false;
    RigidBody& thrown = box("Thrown", {20, 0, 0});
    thrown.useGravity = false;
    run(1);
    pushed.addImpulse({0, 0, 10}); // 10 N s on 2 kg
    thrown.setVelocity({3, 0, 0});
    // Sixty frames are one second, so 5 m/s ends at z 5 and 3 m/s at x 23. The 0.01 allowed on x
    // is less than one step's 0.05, so a lost step fails.
    run(60);

    // Free fall over n steps of semi-implicit Euler: the speed grows first, then the position.
    float n = float(world.stepCount());
    // With n = 61 the steps add up to 61 * 62 / 2 = 1891, a drop of about 5.15 to y 94.85.
    EXPECT_NEAR(falling.transform().position().y, 100 - 9.81f * kStep * kStep * n * (n + 1) / 2, 1e-3);
    EXPECT_NEAR(falling.velocity().y, -9.81f * kStep * n, 1e-3);
    EXPECT_NEAR(pushed.velocity().z, 5, 1e-3);
    EXPECT_NEAR(pushed.transform().position().z, 5, 0.1f);
    EXPECT_NEAR(thrown.transform().position().x, 23, 0.01f);
    EXPECT_NEAR(thrown.transform().position().y, 0, 1e-4);
}

TEST_F(RigidBodyTest, HeldBodiesDoNotMoveUnderGravityOrImpulses) {
    struct Case {
        const char* name;
        bool kinematic;
        unsigned constraints;
    };
    for (const Case& c : {Case{"kinematic", true, RigidBody::None}, Case{"fully constrained", false, RigidBody::FreezeAll}}) {
        SCOPED_TRACE(c.name);
        RigidBody& rb = box(c.name, {0, 10, 0});
        rb.setKinematic(c.kinematic);
        rb.setConstraints(c.constraints);
        run(1);
        rb.addImpulse({5, 5, 5});
        rb.setVelocity({1, 2, 3});
        rb.setAngularVelocity({1, 1, 1});
        run(30);
        EXPECT_NEAR(Vec3::distance(rb.transform().position(), {0, 10, 0}), 0, 1e-4);
        EXPECT_LT(Quat::angle(rb.transform().rotation(), Quat::identity()), 0.01f);
        // Both cases use the same spot, so the first box is removed and a frame run before the
        // next is made.
        rt.destroy(rb.object());
        run(1);
    }
}

TEST_F(RigidBodyTest, FrozenAxesStayWhileFreeAxesMove) {
    RigidBody& rb = box("Sliding", {0, 0, 0});
    rb.useGravity = false;
    rb.setConstraints(RigidBody::FreezePositionX | RigidBody::FreezeRotation);
    run(1);
    rb.addImpulse({4, 0, 4});
    rb.setAngularVelocity({0, 3, 0});
    run(30);
    Vec3 p = rb.transform().position();
    EXPECT_NEAR(p.x, 0, 1e-5);
    // 4 N s on 2 kg is 2 m/s, and 30 frames are half a second, hence 1 along z; the equal impulse
    // along x must leave no trace.
    EXPECT_NEAR(p.z, 1, 0.05f);
    EXPECT_LT(Quat::angle(rb.transform().rotation(), Quat::identity()), 0.01f);
    EXPECT_TRUE(rb.freezeRotation());

    // Freezing an axis stops the motion along it at once.
    rb.setConstraints(RigidBody::FreezePosition);
    run(10);
    EXPECT_NEAR(rb.transform().position().z, p.z + 0.0f, 1e-4);
}

TEST_F(RigidBodyTest, ReleasedKinematicBodyFallsAndGameMovesTeleport) {
    RigidBody& rock = box("Rock", {0, 5, 0});
    rock.setKinematic(true);
    run(30);
    EXPECT_FLOAT_EQ(rock.transform().position().y, 5);
    rock.setKinematic(false);
    run(30);
    // Thirty steps from rest drop it by 9.81 / 3600 * 465, about 1.27, to y 3.73.
    EXPECT_LT(rock.transform().position().y, 4);

    // Game code moves the object: the body is put there and goes on from there.
    rock.transform().setPosition({50, 20, 0});
    run(1);
    EXPECT_NEAR(rock.transform().position().x, 50, 1e-3);
    EXPECT_NEAR(rock.transform().position().y, 20, 0.3f);
    rock.teleport({0, 30, 0}, Quat::identity());
    EXPECT_EQ(rock.velocity(), Vec3());
    run(1);
    // One step from rest falls less than 0.003. Had the old speed of about 5 m/s survived the
    // teleport, the drop would be over 0.08 and fail.
    EXPECT_NEAR(rock.transform().position().y, 30, 0.01f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsTransformAndPushesWhatItMeets) {
    SceneObject& ground = rt.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<Collider>().size = {40, 1, 40};
    RigidBody& pusher = box("Pusher", {0, 0.5f, -2}, 1);
    pusher.setKinematic(true);
    RigidBody& crate = box("Crate", {0, 0.5f, 0}, 1);
    run(10);
    for (int i = 0; i < 60; ++i) {
        pusher.transform().setPosition({0, 0.5f, -2 + 3.0f * float(i + 1) / 60});
        rt.frame(kStep);
    }
    EXPECT_NEAR(pusher.transform().position().z, 1, 1e-4);
    // The pusher's front face ends at z 1.5, so a crate reaching 0.5 from its centre must be near
    // 2 or beyond.
    EXPECT_GT(crate.transform().position().z, 1.9f) << "pushed ahead of the kinematic body";
}

TEST_F(RigidBodyTest, RaycastHitsSolidsAndSkipsTriggerVolumes) {
    SceneObject& volume = rt.createObject("Volume");
    auto& v = volume.addComponent<Collider>();
    v.isTrigger = true;
    v.size = {10, 10, 10};
    SceneObject& wall = rt.createObject("Wall");
    wall.transform().setPosition({0, 0, 20});
    wall.addComponent<Collider>().size = {10, 10, 2};
    RaycastHit hit;
    // No frame has run yet, so the cast itself has to find the new colliders. The trigger's near
    // face at z -5 would give 15; the wall's at 19 gives 39.
    ASSERT_TRUE(world.raycast({0, 0, -20}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(&hit.collider->object(), &wall);
    EXPECT_NEAR(hit.distance, 39, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4);
    // A reach of 30 ends at z 10, beyond the trigger and short of the wall, so nothing may be hit.
    EXPECT_FALSE(world.raycast({0, 0, -20}, {0, 0, 1}, 30, hit));

    // Bullet's own cast misses or floats on a big box; wheels stand on such ground.
    SceneObject& ground = rt.createObject("Ground");
    ground.transform().setPosition({0, -100.5f, 0});
    ground.addComponent<Collider>().size = {3000, 1, 3000};
    for (float x : {0.f, 3.f, 17.f, 1234.f}) {
        ASSERT_TRUE(world.raycast({x, -99.5f, 2}, {0, -1, 0}, 2, hit)) << x;
        EXPECT_NEAR(hit.distance, 0.5f, 1e-4) << x;
        EXPECT_EQ(&hit.collider->object(), &ground);
    }
}

TEST_F(RigidBodyTest, ColliderSizesSetAfterAddingAndBadSizesAreReported) {
    std::vector<std::string> warnings;
    // Takes lines of every level, so the later count of one also fails on an unrelated message.
    rt.log().setSink([&](Log::Level, const std::string& line) { warnings.push_back(line); });
    SceneObject& wall = rt.createObject("Wall");
    auto& c = wall.addComponent<Collider>();
    c.size = {2, 2, 2};
    RaycastHit hit;
    rt.frame(kStep);
    ASSERT_TRUE(world.raycast({0, 0, -10}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 9, 1e-3) << "the size set after adding counts from the next step";

    // Past its first step a static collider is read again when it is enabled again (or moved).
    c.size = {2, -1, 2};
    c.setEnabled(false);
    c.setEnabled(true);
    rt.frame(kStep);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Wall'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("size y"), std::string::npos) << warnings[0];
    // A height of 2 would reach y 1 and stop this ray at 0.5; a height of 1 cm reaches only 0.005,
    // so it passes above.
    EXPECT_FALSE(world.raycast({0, 0.5f, -10}, {0, 0, 1}, 20, hit)) << "the bad size became 1 cm";
}

// Static colliders are left out of the per-step change check once they have been through a
// step; game code that moves one (or an ancestor) or enables it again must still be seen.
TEST_F(RigidBodyTest, SettledStaticCollidersThatGameCodeMovesOrReenablesAreSeen) {
    SceneObject& walls = rt.createObject("Walls");
    SceneObject& wall = walls.addChild("Wall");
    auto& c = wall.addComponent<Collider>();
    c.size = {2, 2, 2};
    // Takes the wall past its first step, so the moves below test a collider already left out of
    // the per-step check.
    run(3);
    RaycastHit hit;
    auto distance = [&] { return world.raycast({0, 0, -10}, {0, 0, 1}, 100, hit) ? hit.distance : -1.f; };
    ASSERT_NEAR(distance(), 9, 1e-3);

    wall.transform().setLocalPosition({0, 0, 5});
    run(1);
    EXPECT_NEAR(distance(), 14, 1e-3) << "the wall moved";
    walls.transform().setPosition({0, 0, 5});
    run(1);
    EXPECT_NEAR(distance(), 19, 1e-3) << "its parent moved";
    walls.transform().setLocalScale({1, 1, 2});
    run(1);
    EXPECT_NEAR(distance(), 23, 1e-3) << "its parent was scaled: z 5 + 2 * 5, half depth 2";

    wall.setActive(false);
    // Changed while the wall is inactive, so switching it on again has to bring the size in.
    c.size = {2, 2, 6};
    run(1);
    EXPECT_FLOAT_EQ(distance(), -1) << "an inactive wall is not in the world";
    wall.setActive(true);
    run(1);
    // The centre at 15 less 6 puts the near face at 9; the old size would give 23.
    EXPECT_NEAR(distance(), 19, 1e-3) << "enabled again with its new size: half depth 6 scaled by 2";

    // A body's collider goes static when its body is switched off, and is watched from its
    // first step as a static collider like any other.
    SceneObject& crate = rt.createObject("Crate");
    crate.transform().setPosition({0, 0, 40});
    auto& crateBody = crate.addComponent<RigidBody>();
    crateBody.setKinematic(true);
    crate.addComponent<Collider>();
    run(2);
    crateBody.setEnabled(false);
    run(2);
    // Starts at z 30, behind the wall, which now spans 9 to 21, so only the crate can be hit.
    auto crateDistance = [&] { return world.raycast({0, 0, 30}, {0, 0, 1}, 100, hit) ? hit.distance : -1.f; };
    ASSERT_NEAR(crateDistance(), 9.5f, 1e-3);
    crate.transform().setPosition({0, 0, 45});
    run(1);
    EXPECT_NEAR(crateDistance(), 14.5f, 1e-3) << "the crate left without its body moved";

    // The step itself sees a moved platform, not only a ray cast: a box falling beside it
    // lands on it once game code has moved it underneath.
    SceneObject& platform = rt.createObject("Platform");
    platform.transform().setPosition({30, 0, 0});
    platform.addComponent<Collider>().size = {4, 1, 4};
    RigidBody& falling = box("Falling", {40, 3, 0});
    run(5);
    platform.transform().setPosition({40, 0, 0});
    run(120);
    // The platform's top at 0.5 plus the box's half height gives 1. Without a landing, the box
    // would have fallen to about y -18.
    EXPECT_NEAR(falling.transform().position().y, 1, 0.05f);
}
