/*
 * Runs the rock trigger and the traffic vehicle in a full runtime, where contacts arise from
 * moving colliders instead of direct calls. Each test builds its scene, runs one frame to start
 * the components, then gives a gravity-free ball tagged "Player" a velocity and steps until the
 * contact shows its effect. Later checks count frames from that point, at 60 to the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/AI.h"
#include "actors/RockFalling.h"
#include "levels/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/spline/SplineFollower.h"

// The actors on real colliders and bodies: the contacts come from the physics world.

namespace {

constexpr double kStep = 1.0 / 60;

class ActorsPhysicsTest : public ::testing::Test {
protected:
    rt::Runtime rt;
    rt::PhysicsWorld& world = rt.system<rt::PhysicsWorld>();

    // The traffic test points this static at a component owned by the fixture's runtime. TearDown
    // runs before the fixture's members are destroyed, so the pointer is cleared while its target
    // still exists.
    void TearDown() override { GameManager::Instance = nullptr; }

    // A floating ball tagged as the player bus.
    rt::SceneObject& playerBall(rt::Vec3 at) {
        auto& o = rt.createObject("Bus");
        o.setTag("Player");
        o.transform().setPosition(at);
        auto& body = o.addComponent<rt::RigidBody>();
        body.useGravity = false;
        o.addComponent<rt::Collider>().shape = rt::Collider::Shape::Sphere;
        return o;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) rt.frame(kStep);
    }
};

} // namespace

TEST_F(ActorsPhysicsTest, DrivingIntoTheRockTriggerDropsTheRocksOneASecond) {
    auto& volume = rt.createObject("RockTrigger");
    auto& shape = volume.addComponent<rt::Collider>();
    shape.size = {4, 4, 2};
    shape.isTrigger = true;
    auto& rockFalling = volume.addComponent<RockFalling>();
    std::vector<rt::SceneObject*> rocks;
    for (int i = 0; i < 2; ++i) {
        auto& rock = rt.createObject("Rock" + std::to_string(i));
        rock.transform().setPosition({float(i) * 4 - 2, 30, 0});
        rock.addComponent<rt::Collider>().shape = rt::Collider::Shape::Sphere;
        rock.addComponent<rt::RigidBody>().setKinematic(true);
        rockFalling.Rocks.push_back(&rock);
        rocks.push_back(&rock);
    }
    auto& bus = playerBall({0, 0, -4});
    rt.frame(kStep);
    // At 6 units a second the ball moves 0.1 a frame, so the 4 units to the trigger's centre take
    // 40 frames, well inside the limit of 120 below.
    bus.getComponent<rt::RigidBody>()->setVelocity({0, 0, 6});

    int frames = 0;
    while (rocks[0]->getComponent<rt::RigidBody>()->isKinematic() && frames < 120) {
        rt.frame(kStep);
        ++frames;
    }
    ASSERT_LT(frames, 120) << "the bus never entered the trigger";
    // Half a second after the release lies between the first rock and the second. The 60 frames
    // run further down bring the time to 1.5 s, which leaves the second rock half a second of
    // falling too.
    run(30);
    EXPECT_LT(rocks[0]->transform().position().y, 29.0f) << "the first rock falls at once";
    EXPECT_FLOAT_EQ(rocks[1]->transform().position().y, 30.0f) << "the second is still held";
    run(60);
    EXPECT_LT(rocks[1]->transform().position().y, 29.0f);
}

TEST_F(ActorsPhysicsTest, TrafficStopsWhenTheBusHitsItAndDrivesOnFourSecondsAfterItLeaves) {
    // Only the controller's reaction list is used; its object stays inactive.
    auto& level = rt.createObject("Level");
    level.setActive(false);
    auto& gm = level.addComponent<GameManager>();
    auto& reaction = rt.createObject("Reaction");
    reaction.setActive(false);
    gm.PesMode = {&reaction};
    GameManager::Instance = &gm;

    auto& a = rt.createObject("PathA");
    auto& b = rt.createObject("PathB");
    b.transform().setPosition({100, 0, 0});
    auto& car = rt.createObject("Car");
    car.addComponent<rt::Collider>().size = {2, 2, 4};
    car.addComponent<rt::RigidBody>().setKinematic(true);
    auto& follower = car.addComponent<rt::SplineFollower>();
    follower.points = {&a, &b};
    follower.closed = false;
    follower.speed = 2;
    car.addComponent<AI>();
    auto& bus = playerBall({0, 0, -6});
    rt.frame(kStep);
    bus.getComponent<rt::RigidBody>()->setVelocity({0, 0, 6});

    int frames = 0;
    while (!follower.isPaused() && frames < 120) {
        rt.frame(kStep);
        ++frames;
    }
    ASSERT_LT(frames, 120) << "the bus never hit the car";
    EXPECT_TRUE(reaction.activeSelf());
    const float stoppedAt = follower.distance();
    // The driver keeps pushing the bus against the car.
    for (int i = 0; i < 150; ++i) {
        // The velocity is set again before every frame because the collision would otherwise take
        // it away and the contact could end. The 150 frames last 2.5 s, longer than the reaction
        // is shown.
        bus.getComponent<rt::RigidBody>()->setVelocity({0, 0, 6});
        rt.frame(kStep);
    }
    EXPECT_FALSE(reaction.activeSelf());
    EXPECT_TRUE(follower.isPaused()) << "the bus is still pressing against the car";
    EXPECT_FLOAT_EQ(follower.distance(), stoppedAt);

    bus.getComponent<rt::RigidBody>()->teleport({0, 0, -30}, rt::Quat::identity());
    run(234); // 3.9 s
    EXPECT_TRUE(follower.isPaused());
    // 234 and 18 frames make 4.2 s, which leaves some slack after the four-second mark because the
    // separation is only noticed once frames run after the teleport.
    run(18);
    EXPECT_FALSE(follower.isPaused());
    run(30);
    // The last 30 frames alone add 1 unit at speed 2, so half a unit is a safe lower bound.
    EXPECT_GT(follower.distance(), stoppedAt + 0.5f);
}
