/*
 * Builds one small scene, runs a single frame and then casts ground rays into it, checking where
 * each one lands. The constructor stacks a bus with a child collider, a trigger volume and a body
 * without colliders above the ground at x = 0, and puts a crate apart at x = 10. The test then
 * varies only the ray and the body passed as its owner, so a different hit comes from the
 * filtering and not from a changed scene.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Runtime.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace rt;

namespace {

// What a wheel's ray may stand on: a ray straight down through the bus's own colliders, a
// trigger volume and a body without solid colliders reaches the ground; beside the bus it
// lands on another body.
class GroundRayTest : public ::testing::Test {
protected:
    // From the top down at x = 0 a ray meets the bus at y = 6 to 4, the skirt at 3.6 to 3.4, the
    // volume at 3 to 1 and the ground's top face at 0. Gravity is off on the three bodies so that
    // the frame run at the end leaves these heights as they are.
    GroundRayTest() {
        SceneObject& ground = rt.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<Collider>().size = {100, 1, 100};

        SceneObject& bus = rt.createObject("Bus");
        bus.transform().setPosition({0, 5, 0});
        own = &bus.addComponent<RigidBody>();
        own->useGravity = false;
        bus.addComponent<Collider>().size = {2, 2, 2};
        SceneObject& skirt = bus.addChild("Skirt");
        skirt.transform().setLocalPosition({0, -1.5f, 0});
        skirt.addComponent<Collider>().size = {2, 0.2f, 2};

        SceneObject& volume = rt.createObject("Volume");
        volume.transform().setPosition({0, 2, 0});
        auto& v = volume.addComponent<Collider>();
        v.size = {4, 2, 4};
        v.isTrigger = true;

        SceneObject& empty = rt.createObject("NoSolids");
        empty.transform().setPosition({0, 1, 0});
        empty.addComponent<RigidBody>().useGravity = false;

        SceneObject& crate = rt.createObject("Crate");
        crate.transform().setPosition({10, 1, 0});
        other = &crate.addComponent<RigidBody>();
        other->useGravity = false;
        crate.addComponent<Collider>();
        rt.frame(1.0 / 60);
    }

    Runtime rt;
    PhysicsWorld& world = rt.system<PhysicsWorld>();
    RigidBody* own = nullptr;
    RigidBody* other = nullptr;
};

} // namespace

TEST_F(GroundRayTest, SkipsTheOwnBodyTriggersAndPlaceholdersAndHitsSolidsStaticOrNot) {
    BulletBridge::RayHit hit;
    ASSERT_TRUE(BulletBridge::castGroundRay(world, *own, {0, 10, 0}, {0, -5, 0}, hit));
    EXPECT_NEAR(hit.point.y(), 0, 1e-4);
    // The ray runs from y = 10 to y = -5, 15 units, and meets the ground after 10 of them.
    EXPECT_NEAR(hit.fraction, 10.0f / 15, 1e-5);
    EXPECT_NEAR(hit.normal.y(), 1, 1e-5);
    EXPECT_EQ(btRigidBody::upcast(hit.object), nullptr) << "the ground is a plain static object";

    ASSERT_TRUE(BulletBridge::castGroundRay(world, *own, {10, 10, 0}, {10, -5, 0}, hit));
    EXPECT_NEAR(hit.point.y(), 1.5f, 1e-4);
    EXPECT_EQ(hit.object, &BulletBridge::body(*other));

    // The other body's own wheels would see the bus instead.
    ASSERT_TRUE(BulletBridge::castGroundRay(world, *other, {0, 10, 0}, {0, -5, 0}, hit));
    EXPECT_NEAR(hit.point.y(), 6, 1e-4);
    EXPECT_EQ(hit.object, &BulletBridge::body(*own));

    EXPECT_FALSE(BulletBridge::castGroundRay(world, *own, {0, 10, 0}, {0, 0.5f, 0}, hit)) << "stops short of the ground";
}
