/*
 * Steps small scenes frame by frame and checks which contact reports reach which objects, and how
 * often. A ContactLog on an object counts its reports and writes down the entries, exits,
 * beginnings and endings; the fixture makes the boxes and balls that cause them. Reports come from
 * stepping, so a test sets its scene up, runs frames and then reads the logs. Where a test sets a
 * body's velocity, one frame has passed first.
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

// At time scale 1 a frame of this length makes one physics step, so the tests can count frames as
// steps.
constexpr double kStep = 1.0 / 60;

// Counts every report its object receives, with the names of the objects involved.
struct ContactLog : Component {
    int entered = 0, stayed = 0, left = 0, began = 0, ended = 0;
    // Stayed reports are counted but not written here, so the list holds only changes and can be
    // compared whole.
    std::vector<std::string> lines; // "entered Other (own collider object)"
    void note(const char* what, const Contact& c) {
        // A body's object also hears about its children's colliders, so the name comes from the
        // collider in the contact and not from the object that holds the log.
        lines.push_back(std::string(what) + " " + c.other->name() + " by " + c.ownCollider->object().name());
    }
    void triggerEntered(const Contact& c) override { ++entered; note("entered", c); }
    void triggerStayed(const Contact&) override { ++stayed; }
    void triggerLeft(const Contact& c) override { ++left; note("left", c); }
    void collisionBegan(const Contact& c) override { ++began; note("began", c); }
    void collisionEnded(const Contact& c) override { ++ended; note("ended", c); }
};

class ContactReportTest : public ::testing::Test {
protected:
    Runtime rt;
    PhysicsWorld& world = rt.system<PhysicsWorld>();

    // Has no RigidBody, which makes it static; with trigger set it is a volume that bodies pass
    // through.
    SceneObject& staticBox(const std::string& name, Vec3 pos, Vec3 size, bool trigger) {
        SceneObject& o = rt.createObject(name);
        o.transform().setPosition(pos);
        auto& c = o.addComponent<Collider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    // A 1 m ball floating (no gravity) at the position.
    SceneObject& ball(const std::string& name, Vec3 pos) {
        SceneObject& o = rt.createObject(name);
        o.transform().setPosition(pos);
        auto& rb = o.addComponent<RigidBody>();
        rb.useGravity = false;
        o.addComponent<Collider>().shape = Collider::Shape::Sphere;
        return o;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) rt.frame(kStep);
    }
};

} // namespace

// The ball's radius is 0.5 and the volume spans z = -1 to 1, so they overlap while the ball's
// centre goes from -1.5 to 1.5. At 6 m/s from z = -3 that begins after 0.25 s, about 15 steps, and
// lasts 0.5 s, about 30; the 90 frames cover 1.5 s and end near z = 6.
TEST_F(ContactReportTest, BodyDrivenThroughVolumeEntersStaysEveryStepAndLeavesOnce) {
    SceneObject& volume = staticBox("Volume", {0, 0, 0}, {4, 4, 2}, true);
    auto& volumeLog = volume.addComponent<ContactLog>();
    SceneObject& b = ball("Ball", {0, 0, -3});
    auto& ballLog = b.addComponent<ContactLog>();
    rt.frame(kStep);
    b.getComponent<RigidBody>()->setVelocity({0, 0, 6}); // through 3 m of volume and ball in 0.5 s

    int stepsInside = 0;
    for (int i = 0; i < 90; ++i) {
        rt.frame(kStep);
        // The entry frame counts here because the log already shows it, while the frame of the
        // exit does not.
        if (volumeLog.entered == 1 && volumeLog.left == 0) ++stepsInside;
    }
    EXPECT_EQ(volumeLog.entered, 1);
    EXPECT_EQ(volumeLog.left, 1);
    EXPECT_EQ(volumeLog.began, 0) << "a trigger volume never reports solid collisions";
    // Stayed comes in every step between the entry and the exit (the entry step reports only
    // the entry), about 0.5 s of overlap.
    EXPECT_EQ(volumeLog.stayed, stepsInside - 1);
    EXPECT_NEAR(volumeLog.stayed, 30, 3);
    EXPECT_EQ(ballLog.entered, 1);
    EXPECT_EQ(ballLog.left, 1);
    EXPECT_EQ(ballLog.stayed, volumeLog.stayed);
    EXPECT_EQ(volumeLog.lines, (std::vector<std::string>{"entered Ball by Volume", "left Ball by Volume"}));
    EXPECT_EQ(ballLog.lines, (std::vector<std::string>{"entered Volume by Ball", "left Volume by Ball"}));
    EXPECT_NEAR(b.transform().position().z, -3 + 6 * 90 * kStep, 0.01) << "a trigger volume does not stop a body";
}

// The volume spans z = -2 to 2. At 8 m/s the bus's own box, its front at -5.5, reaches it after
// about 0.44 s, and the rear box, its front at -7.5, after about 0.69 s. The 1 s run brings the
// back of the bus's box only to 1.5, still inside, so the first two lines in busLog are both
// entries.
TEST_F(ContactReportTest, EachColliderOfABodyReportsItsOwnEntryToItsObjectAndToTheBody) {
    SceneObject& volume = staticBox("Volume", {0, 0, 0}, {4, 4, 4}, true);
    auto& volumeLog = volume.addComponent<ContactLog>();
    SceneObject& bus = rt.createObject("Bus");
    bus.transform().setPosition({0, 0, -6});
    auto& rb = bus.addComponent<RigidBody>();
    rb.useGravity = false;
    bus.addComponent<Collider>().size = {1, 1, 1};
    auto& busLog = bus.addComponent<ContactLog>();
    SceneObject& rear = bus.addChild("Rear");
    rear.transform().setLocalPosition({0, 0, -2});
    rear.addComponent<Collider>().size = {1, 1, 1};
    auto& rearLog = rear.addComponent<ContactLog>();
    rt.frame(kStep);
    EXPECT_EQ(rear.getComponent<Collider>()->attachedBody(), &rb) << "a child collider belongs to the body above it";

    rb.setVelocity({0, 0, 8});
    run(60);
    // Two colliders, two reports each way; the body's object hears about both.
    EXPECT_EQ(volumeLog.entered, 2);
    EXPECT_EQ(busLog.entered, 2);
    EXPECT_EQ(rearLog.entered, 1);
    EXPECT_EQ(rearLog.lines.at(0), "entered Volume by Rear");
    EXPECT_EQ(busLog.lines.at(0), "entered Volume by Bus");
    EXPECT_EQ(busLog.lines.at(1), "entered Volume by Rear");
}

TEST_F(ContactReportTest, PhysicsStepsOnlyInGameTime) {
    SceneObject& volume = staticBox("Volume", {0, 0, 0}, {4, 4, 4}, true);
    auto& log = volume.addComponent<ContactLog>();
    ball("Ball", {0, 0, 0});
    rt.frame(kStep);
    ASSERT_EQ(log.entered, 1);
    int steps = world.stepCount();

    rt.setTimeScale(0);
    run(30);
    EXPECT_EQ(world.stepCount(), steps);
    EXPECT_EQ(log.stayed, 0) << "no step, no report";

    rt.setTimeScale(0.25);
    // 40 frames at a quarter of the speed are 40 / 60 * 0.25 = 1/6 s of game time, which makes 10
    // steps.
    run(40);
    EXPECT_EQ(world.stepCount(), steps + 10);
    EXPECT_EQ(log.stayed, 10);
}

TEST_F(ContactReportTest, DeactivatingAnObjectInsideAVolumeReportsLeftAndActivatingEntersAgain) {
    SceneObject& volume = staticBox("Volume", {0, 0, 0}, {4, 4, 4}, true);
    auto& log = volume.addComponent<ContactLog>();
    SceneObject& b = ball("Ball", {0, 0, 0});
    auto& ballLog = b.addComponent<ContactLog>();
    run(3);
    ASSERT_EQ(log.entered, 1);

    b.setActive(false);
    run(2);
    EXPECT_EQ(log.left, 1);
    EXPECT_EQ(ballLog.left, 0) << "an inactive object hears nothing";
    int stayed = log.stayed;
    run(3);
    EXPECT_EQ(log.stayed, stayed);

    b.setActive(true);
    run(1);
    EXPECT_EQ(log.entered, 2);
    EXPECT_EQ(ballLog.entered, 2);

    // Switching the volume off speaks to the ball; a destroyed volume ends its pairs silently.
    volume.setActive(false);
    run(1);
    EXPECT_EQ(ballLog.left, 1);
    volume.setActive(true);
    run(1);
    EXPECT_EQ(ballLog.entered, 3);
    // The volume's own log goes with it, so from here on only ballLog may be read.
    rt.destroy(volume);
    run(2);
    EXPECT_EQ(ballLog.left, 1);
}

// The ball drops 1.5 m before its radius of 0.5 meets the ground's top face at y = 0, so at rest
// its centre is at 0.5.
TEST_F(ContactReportTest, SolidCollisionBeginsOnLandingAndEndsWhenThrownOff) {
    SceneObject& ground = staticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    auto& groundLog = ground.addComponent<ContactLog>();
    SceneObject& b = ball("Ball", {0, 2, 0});
    auto& rb = *b.getComponent<RigidBody>();
    rb.useGravity = true;
    auto& ballLog = b.addComponent<ContactLog>();
    run(60);
    EXPECT_EQ(ballLog.began, 1);
    EXPECT_EQ(groundLog.began, 1);
    EXPECT_EQ(ballLog.ended, 0) << "resting contact does not flicker";
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(ballLog.lines.at(0), "began Ground by Ball");

    rb.addImpulse({0, 8, 0});
    run(20);
    EXPECT_EQ(ballLog.ended, 1);
    EXPECT_EQ(groundLog.ended, 1);
    EXPECT_GT(b.transform().position().y, 1.5f);
}

TEST_F(ContactReportTest, OnlyRunningComponentsHearReports) {
    SceneObject& volume = staticBox("Volume", {0, 0, 0}, {4, 4, 4}, true);
    auto& on = volume.addComponent<ContactLog>();
    // Both logs sit on one object, so only the enabled flag can explain a difference between them.
    auto& off = volume.addComponent<ContactLog>();
    off.setEnabled(false);
    ball("Ball", {0, 0, 0});
    run(2);
    EXPECT_EQ(on.entered, 1);
    EXPECT_EQ(off.entered, 0);
}

TEST_F(ContactReportTest, KinematicAndStaticPairsReportOnlyWhereTheyShould) {
    // A held (kinematic) body still stands in a trigger volume; two kinematic bodies and a
    // kinematic body against a static wall make no solid collision.
    SceneObject& volume = staticBox("Volume", {0, 0, 0}, {4, 4, 4}, true);
    auto& volumeLog = volume.addComponent<ContactLog>();
    // The wall also lies inside the volume, yet the two entries expected below are those of the
    // balls: a pair of static colliders makes no report.
    SceneObject& wall = staticBox("Wall", {0, 0, 1}, {4, 4, 1}, false);
    auto& wallLog = wall.addComponent<ContactLog>();
    // With its centre at z = 0.5, A overlaps both B and the wall's near face, so the zero counts
    // below come from the kind of pair and not from distance.
    SceneObject& a = ball("A", {0, 0, 0.5f});
    a.getComponent<RigidBody>()->setKinematic(true);
    SceneObject& b = ball("B", {0, 0, 0});
    b.getComponent<RigidBody>()->setKinematic(true);
    auto& bLog = b.addComponent<ContactLog>();
    run(3);
    EXPECT_EQ(volumeLog.entered, 2);
    EXPECT_EQ(wallLog.began, 0);
    EXPECT_EQ(bLog.began, 0);

    // Switching a body between kinematic and simulated keeps it in the volume without a new
    // entry or a spurious exit.
    b.getComponent<RigidBody>()->setKinematic(false);
    run(1);
    b.getComponent<RigidBody>()->setKinematic(true);
    run(2);
    EXPECT_EQ(volumeLog.entered, 2);
    EXPECT_EQ(volumeLog.left, 0);
}

// The two boxes span x = -1.5 to -0.5 and 0.5 to 1.5 and move level with each other, so both reach
// the volume's face at z = -1 in the same step, after about 1.5 m or 0.25 s.
TEST_F(ContactReportTest, AVolumeSwitchedOffByItsFirstEntryReportsNoSecondEntryInThatStep) {
    // The bus switches the drop-off volume off as it enters: a bus with two colliders side by
    // side must not start a second drop-off from the same step.
    struct SwitchOff : Component {
        int entries = 0;
        void triggerEntered(const Contact& c) override {
            ++entries;
            c.other->setActive(false);
        }
    };
    SceneObject& volume = staticBox("Drop", {0, 0, 0}, {6, 4, 2}, true);
    SceneObject& bus = rt.createObject("Bus");
    bus.transform().setPosition({0, 0, -3});
    auto& rb = bus.addComponent<RigidBody>();
    rb.useGravity = false;
    for (float x : {-1.0f, 1.0f}) {
        SceneObject& side = bus.addChild(x < 0 ? "Left" : "Right");
        side.transform().setLocalPosition({x, 0, 0});
        side.addComponent<Collider>().size = {1, 1, 1};
    }
    auto& switchOff = bus.addComponent<SwitchOff>();
    rt.frame(kStep);
    rb.setVelocity({0, 0, 6});
    run(30);
    EXPECT_EQ(switchOff.entries, 1);
    EXPECT_FALSE(volume.activeSelf());
}
