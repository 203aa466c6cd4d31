// The bus driven through real trigger volumes and into a solid object: the physics world's
// reports reach the route component as the dispatch expects.
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "route/RouteWorld.h"

namespace {

// Placing the object overwrites its x and y with 0, so the boxes of a test line up along z, the
// way the bus drives.
rt::Collider& box(rt::SceneObject& o, float z, rt::Vec3 size, bool trigger) {
    o.transform().setLocalPosition({0, 0, z});
    auto& c = o.addComponent<rt::Collider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
}

} // namespace

TEST(RouteTriggers, BusDrivenAlongTheRouteAdvancesTheChainOpensTheGateAndCrashes) {
    RouteWorld w(0);
    w.rt.system<rt::PhysicsWorld>();
    box(*w.bus, 0, {2, 2, 4}, false);
    const rt::Vec3 volumeSize{6, 6, 2};
    box(*w.chain[0], 10, volumeSize, true);
    box(*w.chain[1], 20, volumeSize, true);
    // Out of reach: the loop's 5 s at 10 m/s cover 50 m, so this checkpoint must still be there,
    // as the chain's current one, at the end.
    box(*w.chain[2], 200, volumeSize, true);
    box(w.volume("OPEN"), 30, volumeSize, true);
    box(w.volume("Damage"), 50, {6, 6, 2}, false);
    w.rt.frame(1.0 / 60);
    w.body->setVelocity({0, 0, 10});

    bool openedInside = false, openOutside = false;
    for (int i = 0; i < 5 * 60 && !w.gm->isFail; ++i) {
        w.rt.frame(1.0 / 60);
        float z = w.bus->transform().position().z;
        // The bus (4 m long) overlaps the 2 m volume at z = 30 while 27 < z < 33.
        if (z > 28 && z < 32) openedInside = openedInside || w.gateOpen(0);
        // The 1 m left out on either side of the overlap is about six frames at 10 m/s, room for
        // the reports to arrive.
        if ((z > 34 || z < 26) && w.gateOpen(0)) openOutside = true;
    }
    EXPECT_FALSE(w.chain[0].alive());
    EXPECT_FALSE(w.chain[1].alive());
    ASSERT_TRUE(w.chain[2].alive());
    EXPECT_TRUE(w.chain[2]->activeSelf());
    EXPECT_EQ(w.path->Count, 2);
    EXPECT_TRUE(openedInside);
    EXPECT_FALSE(openOutside);
    EXPECT_FALSE(w.gateOpen(1));
    EXPECT_TRUE(w.gm->isFail);
    EXPECT_TRUE(w.failedPanel->activeSelf());
    // The solid box's near face is at 49 and the bus's front is 2 m ahead of its centre, so they
    // touch at 47.
    EXPECT_NEAR(w.bus->transform().position().z, 47, 1.0);
}

TEST(RouteTriggers, DropVolumeGoesAtTheEntryAndTheHeldBusIsPutAtTheStop) {
    RouteWorld w(0);
    w.rt.system<rt::PhysicsWorld>();
    box(*w.bus, 0, {2, 2, 4}, false);
    rt::SceneObject& drop = w.volume("Drop");
    box(drop, 10, {6, 6, 2}, true);
    w.rt.frame(1.0 / 60);
    w.body->setVelocity({0, 0, 10});

    // The volume begins at z = 9, so the bus enters at z = 7 after 0.7 s, about 42 frames; the cap
    // ends the loop if it never does.
    int frames = 0;
    while (drop.activeSelf() && frames++ < 120) w.rt.frame(1.0 / 60);
    ASSERT_FALSE(drop.activeSelf());
    EXPECT_EQ(w.rt.sequenceCount(), 1u);
    EXPECT_TRUE(w.busLocked());
    const float heldAt = w.bus->transform().position().z;
    EXPECT_NEAR(heldAt, 7, 1.0);

    w.runFor(0.5);
    EXPECT_NEAR(w.bus->transform().position().z, heldAt, 0.01) << "a locked bus does not move";
    w.runFor(1.0);
    // Stop[0] is at z = 50 with a yaw of 5 degrees, so both checks fail unless the bus was moved
    // there and turned.
    const rt::Transform& stop = w.cpm->Stop[0]->transform();
    EXPECT_NEAR(rt::Vec3::distance(w.bus->transform().position(), stop.position()), 0, 0.01);
    EXPECT_NEAR(w.bus->transform().eulerAngles().y, stop.eulerAngles().y, 0.01);
}
