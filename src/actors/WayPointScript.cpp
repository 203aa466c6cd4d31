#include "actors/WayPointScript.h"

#include <string>

#include "actors/StepTowards.h"
#include "platform/core/FatalError.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace {
const std::string kWalking = "Walking";
const std::string kSitting = "Sitting";
const std::string kUpstair = "Upstair";
} // namespace

void WayPointScript::PessengerMoveMent() {
    MoveToward = true;
    ani->setBool(kWalking, true);
}

void WayPointScript::PessengerMoveMent1() { MoveToward1 = true; }

void WayPointScript::start() { ani = object().getComponent<rt::Animator>(); }

void WayPointScript::update() {
    // Both walks may be on at once; the figure then takes two steps and both advance Count.
    if (MoveToward) BoardingWalk();
    if (MoveToward1) LeavingWalk();
}

void WayPointScript::BoardingWalk() {
    StepToCurrentWaypoint();
    ani->setBool(kUpstair, false);
    ani->setBool(kWalking, true);
    // On the way to waypoint 1 (the bus door) the figure keeps the facing it had.
    if (Count != 1) transform().lookAt(CurrentWaypoint());
    AdvanceCount();
    if (AtLastWaypoint()) {
        ani->setBool(kWalking, false);
        ani->setBool(kSitting, true);
        transform().lookAt(LookAtPoint->transform().position());
        MoveToward = false;
    }
}

void WayPointScript::LeavingWalk() {
    StepToCurrentWaypoint();
    ani->setBool(kUpstair, false);
    ani->setBool(kWalking, true);
    // On the way to the last but one waypoint the figure keeps its facing.
    if (Count != LastIndex() - 1) transform().lookAt(CurrentWaypoint());
    AdvanceCount();
    if (AtLastWaypoint()) {
        ani->setBool(kWalking, false);
        ani->setBool(kSitting, true);
        MoveToward1 = false;
    }
}

void WayPointScript::StepToCurrentWaypoint() {
    const float maxStep = float(runtime().time().deltaTime()) * float(Speed);
    transform().setPosition(StepTowards(transform().position(), CurrentWaypoint(), maxStep));
}

void WayPointScript::AdvanceCount() {
    if (AtCurrentWaypoint() && Count < LastIndex()) ++Count;
}

bool WayPointScript::AtCurrentWaypoint() const {
    return rt::Vec3::distance(transform().position(), CurrentWaypoint()) <= Distence;
}

bool WayPointScript::AtLastWaypoint() const { return AtCurrentWaypoint() && Count == LastIndex(); }

rt::Vec3 WayPointScript::CurrentWaypoint() const {
    // A Count outside the list is a fault of the level data: stop with its name, not with a
    // read past the end of the list.
    if (Count < 0 || Count > LastIndex())
        throw rt::FatalError("WayPointScript on '" + object().path() + "': waypoint " + std::to_string(Count) +
                             " of a list of " + std::to_string(MovToW.size()));
    return MovToW[size_t(Count)]->transform().position();
}

void WayPointScript::describe(rt::TypeBuilder<WayPointScript>& t) {
    t.field("MovToW", &WayPointScript::MovToW);
    t.field("LookAtPoint", &WayPointScript::LookAtPoint);
    t.field("Distence", &WayPointScript::Distence);
    t.field("Speed", &WayPointScript::Speed);
    t.field("Count", &WayPointScript::Count);
    t.field("MoveToward", &WayPointScript::MoveToward);
    t.field("MoveToward1", &WayPointScript::MoveToward1);
    t.op("PessengerMoveMent", &WayPointScript::PessengerMoveMent);
    t.op("PessengerMoveMent1", &WayPointScript::PessengerMoveMent1);
}
