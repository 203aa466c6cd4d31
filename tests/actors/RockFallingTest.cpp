/*
 * Tests the release of held rocks by calling triggerEntered directly, with no collision involved.
 * An entry by the player starts a sequence that the runtime advances frame by frame, and the
 * kinematic flags of the bodies show which rocks are still held. The frames counter stands for
 * game time since set-up: runTo advances it, while frames run during a pause leave it alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/RockFalling.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace {

constexpr double kStep = 1.0 / 60;

// A rock trigger with three held rocks high above it; the entries are reported by hand.
class RockFallingTest : public ::testing::Test {
protected:
    rt::Runtime rt;
    rt::SceneObject& trigger = rt.createObject("RockTrigger");
    RockFalling& rocks = trigger.addComponent<RockFalling>();
    rt::SceneObject& bus = rt.createObject("Bus");
    std::vector<rt::RigidBody*> bodies;
    int frames = 0;

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            auto& rock = rt.createObject("Rock" + std::to_string(i));
            rock.transform().setPosition({float(i) * 5, 50, 0});
            auto& shape = rock.addComponent<rt::Collider>();
            shape.shape = rt::Collider::Shape::Sphere;
            auto& body = rock.addComponent<rt::RigidBody>();
            body.setKinematic(true);
            bodies.push_back(&body);
            rocks.Rocks.push_back(&rock);
        }
        bus.setTag("Player");
        rt.frame(kStep);
        frames = 0;
    }
    void enter(rt::SceneObject& o) {
        rt::Contact c;
        c.other = &o;
        rocks.triggerEntered(c);
    }
    // Marks are absolute, so a mark already passed runs nothing. Rounding puts 1.0 - kStep on
    // frame 59, where cutting off the fraction could give 58 after a small floating-point error.
    void runTo(double seconds) {
        int until = int(std::lround(seconds * 60));
        while (frames < until) {
            rt.frame(kStep);
            ++frames;
        }
    }
    std::string held() const { // "KKK": K held, F released
        std::string s;
        for (auto* b : bodies) s += b->isKinematic() ? 'K' : 'F';
        return s;
    }
};

} // namespace

TEST_F(RockFallingTest, ThePlayerReleasesOneRockASecondInOrder) {
    enter(bus);
    EXPECT_EQ(held(), "FKK");
    runTo(1.0 - kStep);
    EXPECT_EQ(held(), "FKK");
    runTo(1.0);
    EXPECT_EQ(held(), "FFK");
    // Paused play holds the rest back.
    rt.setTimeScale(0);
    // These frames bypass runTo and so are not counted, which keeps the 2.0 mark below at one
    // second of game time after the 1.0 mark.
    for (int i = 0; i < 300; ++i) rt.frame(kStep);
    EXPECT_EQ(held(), "FFK");
    rt.setTimeScale(1);
    runTo(2.0);
    EXPECT_EQ(held(), "FFF");
    // The rocks go at 0, 1 and 2 s, and the wait after the third lasts until 3 s.
    runTo(3.0 - kStep);
    EXPECT_EQ(rt.sequenceCount(), 1u) << "the pass ends with the wait after the last rock";
    runTo(3.0);
    EXPECT_EQ(rt.sequenceCount(), 0u);
}

TEST_F(RockFallingTest, AnotherEntryStartsAnotherPassOverTheList) {
    enter(bus);
    // The second pass starts at 0.5 s, so it reaches rocks 0, 1 and 2 at 0.5, 1.5 and 2.5 s,
    // between the steps of the first pass.
    runTo(0.5);
    enter(bus);
    EXPECT_EQ(rt.sequenceCount(), 2u);
    runTo(1.0);
    EXPECT_EQ(held(), "FFK");
    bodies[1]->setKinematic(true); // held again, so the second pass shows on it
    runTo(1.5 - kStep);
    EXPECT_EQ(held(), "FKK");
    runTo(1.5);
    EXPECT_EQ(held(), "FFK");
    // Long after: the trigger is still armed.
    runTo(10.0);
    // By now both passes are over, so any rock released after this belongs to the new entry.
    for (auto* b : bodies) b->setKinematic(true);
    enter(bus);
    EXPECT_EQ(held(), "FKK");
}

TEST_F(RockFallingTest, OnlyThePlayerCountsAndAnEmptyListDoesNothing) {
    // The lower-case "player" shows that the tag must match in case as well.
    for (const char* tag : {"Untagged", "player", "Rock"}) {
        auto& other = rt.createObject(std::string("Other") + tag);
        other.setTag(tag);
        enter(other);
    }
    runTo(3.0);
    EXPECT_EQ(held(), "KKK");
    EXPECT_EQ(rt.sequenceCount(), 0u);

    // With no rocks to release, even the player's entry must leave no sequence running.
    rocks.Rocks.clear();
    enter(bus);
    runTo(4.0);
    EXPECT_EQ(held(), "KKK");
    EXPECT_EQ(rt.sequenceCount(), 0u);
}
