/*
 * While MoveToward is set, each update steps the figure towards MovToW, turns it to face the
 * target and tests the remaining distance. Arrival starts Destination, which waits in game time
 * and then deactivates the object.
 */
#include "actors/PessengerAi.h"

#include <string>

#include "actors/StepTowards.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace {
const std::string kWalking = "Walking";
constexpr double kHideDelaySeconds = 0.5;
} // namespace

void PessengerAi::PessengerMoveMent() {
    MoveToward = true;
    ani->setBool(kWalking, true);
}

void PessengerAi::start() { ani = object().getComponent<rt::Animator>(); }

void PessengerAi::update() {
    if (!MoveToward) return;
    const rt::Vec3 target = MovToW->transform().position();
    const float maxStep = float(runtime().time().deltaTime()) * float(Speed);
    transform().setPosition(StepTowards(transform().position(), target, maxStep));
    // Set here as well because a walk switched on through the MoveToward field does not pass
    // through PessengerMoveMent.
    ani->setBool(kWalking, true);
    transform().lookAt(target);
    // Measured after the step, so the frame that brings the figure within Distence also ends the
    // walk.
    if (rt::Vec3::distance(transform().position(), target) <= Distence) {
        ani->setBool(kWalking, false);
        startSequence(Destination());
        // With the flag cleared, later updates return early and Destination is not started again
        // for this walk.
        MoveToward = false;
    }
}

rt::Sequence PessengerAi::Destination() {
    co_await rt::Wait::game(kHideDelaySeconds);
    object().setActive(false);
}

void PessengerAi::describe(rt::TypeBuilder<PessengerAi>& t) {
    t.field("Distence", &PessengerAi::Distence);
    t.field("Speed", &PessengerAi::Speed);
    t.field("MoveToward", &PessengerAi::MoveToward);
    t.field("MovToW", &PessengerAi::MovToW);
    t.op("PessengerMoveMent", &PessengerAi::PessengerMoveMent);
}
