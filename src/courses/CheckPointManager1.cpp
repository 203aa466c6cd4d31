/*
 * Turns the bus's physics contacts into level results. A collision with a hurdle lowers the hit
 * count and may fail the level, while entering the finish trigger starts a timed sequence that
 * ends in LevelComp. Both paths report to the GameManager1 instance, so it must exist before the
 * first contact.
 */
#include "courses/CheckPointManager1.h"

#include <algorithm>

#include "levels/GameManager1.h"
#include "levels/LevelEnd.h"
#include "platform/core/FatalError.h"
#include "platform/core/ListEntry.h"
#include "platform/media/Renderer.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/TypeRegistry.h"

namespace {
constexpr const char* kTagHurdle = "Hurdle";
constexpr const char* kTagFinish = "Finish";
constexpr double kFinishSettle = 0.25;  // game seconds before the bus is frozen
constexpr double kCelebration = 4.0;    // game seconds of celebration before the level completes
constexpr rt::Color kHitColour{1, 0, 0, 1};

GameManager1& GM() { return *GameManager1::Instance; }
} // namespace

// One less than the count, because the hit that brings it to 0 is the failing one: 3 left shows 2,
// 1 left shows 0.
std::string CheckPointManager1::HitsLeftText(int left) {
    // Past the failing hit the count stays at 0 on screen.
    return "Hits to spare: " + std::to_string(std::max(left - 1, 0));
}

void CheckPointManager1::start() { ShowHitsLeft(); }

void CheckPointManager1::ShowHitsLeft() {
    if (hitLabel.alive()) hitLabel->text = HitsLeftText(hit);
}

void CheckPointManager1::collisionBegan(const rt::Contact& c) {
    rt::SceneObject& other = *c.other;
    if (!other.compareTag(kTagHurdle)) return;
    hitSound->play();
    // The hurdle's own material copy: hurdles sharing a material stay as they are.
    if (rt::Renderer* r = other.getComponent<rt::Renderer>()) r->setColor(kHitColour);
    --hit;
    ShowHitsLeft();
    // Tested for equality, so the failure is reported on the hit that reaches 0 and not again as
    // the count goes on to -1.
    if (hit == 0) GM().LevelFailedBecause(LevelEnd::kThirdHit);
}

void CheckPointManager1::triggerEntered(const rt::Contact& c) {
    if (c.other->compareTag(kTagFinish)) startSequence(FinishSequence());
}

rt::Sequence CheckPointManager1::FinishSequence() {
    co_await rt::Wait::game(kFinishSettle);

    // Looked up after the wait, so this is the bus active at the moment of freezing.
    rt::SceneObject& bus = *GM().ActiveBus;
    rt::RigidBody* body = bus.getComponent<rt::RigidBody>();
    if (!body) throw rt::FatalError("bus '" + bus.path() + "' has no rigid body");
    body->setKinematic(true);
    rt::listEntry(GM().LevelsPar, GM().levelno, "GameManager1.LevelsPar")->setActive(true);
    // The finish camera goes on before the driving camera goes off, so there is no step between
    // with both off.
    FinCam->setActive(true);
    GM().MainDriveCam->setActive(false);
    co_await rt::Wait::game(kCelebration);

    GM().LevelComp();
}

void CheckPointManager1::describe(rt::TypeBuilder<CheckPointManager1>& t) {
    t.field("hitSound", &CheckPointManager1::hitSound);
    t.field("hit", &CheckPointManager1::hit);
    t.field("FinCam", &CheckPointManager1::FinCam);
    t.field("hitLabel", &CheckPointManager1::hitLabel);
}
