// The bus's route reactions and their timed sequences.
//
//   constants        tags, heading limits and the waits of every sequence
//   set-up           start()
//   dispatch         triggerEntered, triggerStayed, triggerLeft, collisionBegan
//   heading test     HeadingAngle, PassesHeading
//   shared steps     LockBus, UnlockBus, PlaceBusAtMarker
//   sequences        OnePick, OnePick1, OneDrop, LevelEnding, PetrolPump, PesMODE123,
//                    OpenBusStopGate, CloseBusStopGate
#include "route/CheckPointManager.h"

#include <algorithm>
#include <cmath>

#include "actors/WayPointScript.h"
#include "frontend/Modes.h"
#include "levels/GameManager.h"
#include "levels/LevelEnd.h"
#include "platform/core/MathConstants.h"
#include "platform/core/FatalError.h"
#include "platform/core/ListEntry.h"
#include "platform/core/Runtime.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/TypeRegistry.h"
#include "route/CollVoices.h"
#include "route/MyPathManager.h"

namespace {

// Tags of the volumes and objects the bus reacts to.
constexpr const char* kTagCheckPoint = "CheckPoint";
constexpr const char* kTagPick = "Pick";
constexpr const char* kTagPick1 = "Pick1";
constexpr const char* kTagPump = "Pump";
constexpr const char* kTagDrop = "Drop";
constexpr const char* kTagFinish = "Finish";
constexpr const char* kTagLeft = "Left";
constexpr const char* kTagRight = "Right";
constexpr const char* kTagStraight = "Straight";
constexpr const char* kTagDamage = "Damage";
constexpr const char* kTagPesMode1 = "PesMode1";

// Markers the sequences put the bus at.
constexpr const char* kMarkerGo = "Go";
constexpr const char* kMarkerGo1 = "Go1";
constexpr const char* kMarkerStop = "Stop";

// Animator flag of the gates and of the bus door.
constexpr const char* kFlagOpen = "Open";

// Gate volumes and the gates they open.
struct GateVolume {
    const char* tag;
    // Index into OpenGate of the first gate; the volume works gateCount gates in a row from there.
    int firstGate;
    int gateCount;
};
// "OPEN" works gates 0 and 1, the same pair that OpenBusStopGate and CloseBusStopGate move by
// hand; the other tags work one gate each. The indices must match the order of the OpenGate list.
constexpr GateVolume kGateVolumes[] = {{"OPEN", 0, 2}, {"OPEN1", 2, 1}, {"OPEN2", 3, 1}, {"OPEN3", 4, 1}};

// Heading limits, degrees off the volume's forward axis.
constexpr float kFinishHeadingLimit = 20;
constexpr float kTurnHeadingLimit = 20; // "Left", "Right"
constexpr float kStraightHeadingLimit = 10;
// Below this product of the two lengths the directions have no usable angle, and HeadingAngle
// gives 0 instead of dividing.
constexpr float kHeadingDegenerate = 1e-15f;

// Levels with a first pick-up stop, and the two levels with a second one.
constexpr int kLevelsWithPickUp[] = {1, 2, 3, 4, 5, 7, 8};
constexpr int kSecondStopLevelA = 7; // Go1[0], Pessenger1[0]
constexpr int kSecondStopLevelB = 8; // Go1[1], Pessenger1[1]
// Seats of the second stop's passengers in the seated group of levels 7 and 8.
constexpr size_t kSecondStopSeats[] = {2, 3};

// Pick-up (OnePick, OnePick1).
constexpr double kPickFlickerLead = 1.0;     // overlay up, then the bus is placed
constexpr double kPickFlickerTrail = 1.0;    // overlay stays after the placing
constexpr double kPickBeforeStopCam = 0.25;
constexpr double kPickStopCamShot = 1.0;
constexpr double kPickDoorOpening = 5.0;
// With four passengers the gaps take 4 x 0.5 = 2 s, and the tail adds 12 s, so the camera leaves
// the stop about 14 s after the first one sets off.
constexpr double kPickBoardingGap = 0.5;     // between passengers, also after the last
constexpr double kPickBoardingTail = 12.0;
constexpr double kPickHideGap = 0.1;
constexpr double kPickSeatedShown = 1.0;     // OnePick only: seated group shown, door still open
constexpr double kPickDoorClosing = 2.0;

// Drop-off (OneDrop).
constexpr double kDropFlickerLead = 1.0;
constexpr double kDropFlickerTrail = 1.0;
constexpr double kDropBeforeStopCam = 0.25;
constexpr double kDropStopCamShot = 1.0;
constexpr double kDropDoorOpening = 5.0;
constexpr double kDropLeavingGap = 0.5;
constexpr double kDropLeavingTail = 10.0;

// Finish line (LevelEnding).
constexpr double kEndingHold = 1.5;

// Petrol pump (PetrolPump).
constexpr double kPumpFlickerLead = 1.0;
constexpr double kPumpFlickerTrail = 1.0;
constexpr double kPumpBeforePrompt = 0.25;
constexpr double kPumpEngineOffPause = 0.5;
constexpr double kPumpRefuelling = 15.0;

// Passenger reaction (PesMODE123).
constexpr double kPesModeShown = 1.0;

// Gate sequences.
constexpr double kGateHold = 1.0;
constexpr double kGateOpening = 1.0;
constexpr double kGateCloseDelay = 0.5;

// A missing component throws with the object's path, so a wiring mistake in the scene names the
// object at fault instead of ending in a null dereference.
rt::Animator& AnimatorOf(rt::SceneObject& o) {
    rt::Animator* a = o.getComponent<rt::Animator>();
    if (!a) throw rt::FatalError("object '" + o.path() + "' has no animation controller");
    return *a;
}

WayPointScript& WalkerOf(rt::SceneObject& o) {
    WayPointScript* w = o.getComponent<WayPointScript>();
    if (!w) throw rt::FatalError("passenger '" + o.path() + "' has no walker");
    return *w;
}

// Takes the direct children in child order into a new list. It is a snapshot: children added to
// the group afterwards are not in it.
std::vector<rt::Ref<rt::SceneObject>> ChildrenOf(rt::SceneObject& group) {
    std::vector<rt::Ref<rt::SceneObject>> out(group.childCount());
    for (size_t i = 0; i < group.childCount(); ++i) out[i] = &group.child(i);
    return out;
}

// The seats are fixed child indices (2 and 3), so the order of the children in the seated groups
// of levels 7 and 8 matters.
void SetSeats(rt::SceneObject& seated, bool shown) {
    for (size_t seat : kSecondStopSeats) seated.child(seat).setActive(shown);
}

} // namespace

// Looked up again at each call rather than kept, so a sequence that resumes after a wait uses the
// current instance. Instance must be set before any of these methods runs.
GameManager& CheckPointManager::GM() { return *GameManager::Instance; }

rt::RigidBody& CheckPointManager::BusBody() {
    rt::SceneObject& bus = *GM().ActiveBus;
    rt::RigidBody* body = bus.getComponent<rt::RigidBody>();
    if (!body) throw rt::FatalError("bus '" + bus.path() + "' has no rigid body");
    return *body;
}

// ---- set-up ---------------------------------------------------------------------------------

void CheckPointManager::start() {
    // The selected level is used directly as the index into the per-level lists, with no offset.
    // LevelPess keeps it for OneDrop, which picks the seated group by it.
    PCount = Modes::Route().SelectedLevel(runtime());
    LevelPess = PCount;
    rt::listEntry(Stop, PCount, "CheckPointManager.Stop")->setActive(true);

    // Level 6, for example, is not in the list and returns here: its stop marker is already on,
    // but no waiting group or Go marker is shown and Pess1 stays as it was.
    if (std::find(std::begin(kLevelsWithPickUp), std::end(kLevelsWithPickUp), PCount) == std::end(kLevelsWithPickUp))
        return;
    rt::SceneObject& waiting = *rt::listEntry(Pessenger, PCount, "CheckPointManager.Pessenger");
    waiting.setActive(true);
    rt::listEntry(Go, PCount, "CheckPointManager.Go")->setActive(true);
    // Filled here because OnePick walks Pess1 without building it. The second stop differs: PickUp
    // fills Pess2 itself when the door opens.
    Pess1 = ChildrenOf(waiting);

    // Shows the one Go1 marker that belongs to this level, so the later search by tag in
    // PlaceBusAtMarker can find it: entry 0 for level 7, entry 1 for level 8.
    if (GM().levelno == kSecondStopLevelA) rt::listEntry(Go1, 0, "CheckPointManager.Go1")->setActive(true);
    if (GM().levelno == kSecondStopLevelB) rt::listEntry(Go1, 1, "CheckPointManager.Go1")->setActive(true);
}

// ---- dispatch -------------------------------------------------------------------------------

void CheckPointManager::triggerEntered(const rt::Contact& c) {
    // The tests below are independent ifs, not a chain. A sequence started here runs on over later
    // frames, while the route moves to its next check point at once and does not wait for the
    // sequence to end.
    rt::SceneObject& volume = *c.other;
    if (volume.compareTag(kTagCheckPoint)) MyPathManager::Instance->GoToNextCheckPoint();
    if (volume.compareTag(kTagPick)) {
        // Arms the passenger reaction in collisionBegan, which ignores "PesMode1" objects until a
        // first pick-up has begun. Nothing in these sequences clears it again.
        check = true;
        startSequence(OnePick());
        MyPathManager::Instance->GoToNextCheckPoint();
    }
    if (volume.compareTag(kTagPump)) startSequence(PetrolPump());
    if (volume.compareTag(kTagDrop)) {
        startSequence(OneDrop());
        // The volume is switched off once the drop-off has started, so the bus cannot set off a
        // second one by entering it again.
        volume.setActive(false);
    }
    if (volume.compareTag(kTagPick1)) {
        startSequence(OnePick1());
        MyPathManager::Instance->GoToNextCheckPoint();
    }
    // A finish entered more than 20 degrees off its forward axis does nothing, so crossing it
    // backwards does not end the level. The test is made on entry, so the bus must leave and come
    // in again to get another try.
    if (volume.compareTag(kTagFinish) && PassesHeading(volume, kFinishHeadingLimit)) {
        startSequence(LevelEnding());
        MyPathManager::Instance->GoToNextCheckPoint();
    }
    if (volume.compareTag(kTagLeft) && PassesHeading(volume, kTurnHeadingLimit)) CollVoices::Inst->LeftVoiceOver();
    if (volume.compareTag(kTagRight) && PassesHeading(volume, kTurnHeadingLimit)) CollVoices::Inst->RightVoiceOver();
    if (volume.compareTag(kTagStraight) && PassesHeading(volume, kStraightHeadingLimit))
        CollVoices::Inst->StraightVoiceOver();
}

// Setting the flag while the bus stays, rather than once on entry, asserts the open state
// repeatedly until triggerLeft clears it.
void CheckPointManager::triggerStayed(const rt::Contact& c) { SetGatesByTag(*c.other, true); }

void CheckPointManager::triggerLeft(const rt::Contact& c) { SetGatesByTag(*c.other, false); }

void CheckPointManager::collisionBegan(const rt::Contact& c) {
    if (c.other->compareTag(kTagDamage)) GM().LevelFailedBecause(LevelEnd::kDamage);
    if (c.other->compareTag(kTagPesMode1) && check) startSequence(PesMODE123());
}

// A volume whose tag is not in the table falls through without effect, so both callers can pass
// any volume. For "OPEN" the inner loop sets gates 0 + 0 and 0 + 1; for "OPEN2" it sets gate 3
// alone.
void CheckPointManager::SetGatesByTag(const rt::SceneObject& volume, bool open) {
    for (const GateVolume& g : kGateVolumes)
        if (volume.compareTag(g.tag))
            for (int i = 0; i < g.gateCount; ++i) SetGate(g.firstGate + i, open);
}

void CheckPointManager::SetGate(int index, bool open) {
    AnimatorOf(*rt::listEntry(OpenGate, index, "CheckPointManager.OpenGate")).setBool(kFlagOpen, open);
}

// ---- heading test ---------------------------------------------------------------------------

float CheckPointManager::HeadingAngle(const rt::Vec3& f, const rt::Vec3& g) {
    // One square root of the product of squared lengths gives the product of the two lengths, so
    // neither direction has to be normalised first.
    float denominator = std::sqrt(f.lengthSquared() * g.lengthSquared());
    // An angle of 0 passes every heading limit, so a direction of no length counts as facing the
    // right way.
    if (denominator < kHeadingDegenerate) return 0;
    // Rounding can push the ratio of two parallel directions just past 1, where acos gives NaN.
    // NaN would fail both comparisons in PassesHeading and reject a perfectly aligned bus.
    float cosine = std::clamp(rt::Vec3::dot(f, g) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * rt::kRadToDeg;
}

bool CheckPointManager::PassesHeading(const rt::SceneObject& volume, float limit) const {
    float angle = HeadingAngle(transform().forward(), volume.transform().forward());
    // The angle has no sign and runs from 0 to 180, so the upper limit decides: 15 degrees off to
    // either side passes a limit of 20 and fails one of 10. It is measured in space, so a slope
    // counts towards it too.
    return -limit <= angle && angle <= limit;
}

// ---- shared steps ---------------------------------------------------------------------------

void CheckPointManager::LockBus() {
    // Holds the bus by constraints, not by making it kinematic. WayGuide reads the frozen position
    // as the game holding the bus and shows no mark until UnlockBus.
    rt::RigidBody& body = BusBody();
    body.setConstraints(rt::RigidBody::FreezePosition);
    body.setFreezeRotation(true);
}

// Clears all constraints rather than restoring earlier ones, so a constraint set on the bus before
// LockBus does not survive the pair.
void CheckPointManager::UnlockBus() {
    rt::RigidBody& body = BusBody();
    body.setConstraints(rt::RigidBody::None);
    body.setFreezeRotation(false);
}

void CheckPointManager::PlaceBusAtMarker(const char* tag) {
    StPoint = runtime().findWithTag(tag);
    // A level without an active marker of this tag is a scene fault; the bus then stays where
    // it entered the volume rather than the game stopping.
    if (!StPoint) return;
    rt::Transform& bus = GM().ActiveBus->transform();
    // Local values are copied, so the bus lands on the marker only when the parents of both have
    // the same frame in the world.
    bus.setLocalPosition(StPoint->transform().localPosition());
    bus.setLocalEulerAngles(StPoint->transform().localEulerAngles());
}

// ---- sequences ------------------------------------------------------------------------------
// Fields are read when each step runs, and lists are walked by index, because several
// sequences of this component share them and may replace a list while another one walks it.

rt::Sequence CheckPointManager::OnePick() { return PickUp(false); }

rt::Sequence CheckPointManager::OnePick1() { return PickUp(true); }

// The two pick-ups share their steps. The second stop differs in its marker, in where its
// passengers come from (they appear only as the door opens) and in the seats it fills.
rt::Sequence CheckPointManager::PickUp(bool secondStop) {
    // A reference, not a copy: for the second stop Pess2 is replaced further down, after the door
    // opens, and the loops below must walk the new list.
    std::vector<rt::Ref<rt::SceneObject>>& passengers = secondStop ? Pess2 : Pess1;
    LockBus();
    GM().BusController->setActive(false);
    GM().Flicker->setActive(true);
    co_await rt::Wait::game(kPickFlickerLead);

    // The jump falls between the two waits with the Flicker overlay up, one second before and one
    // after, so the player does not see the bus change place.
    PlaceBusAtMarker(secondStop ? kMarkerGo1 : kMarkerGo);
    co_await rt::Wait::game(kPickFlickerTrail);

    GM().Flicker->setActive(false);
    co_await rt::Wait::game(kPickBeforeStopCam);

    // The new camera goes on before the old one goes off, here and at the later changes, so there
    // is no moment between the two calls with both off.
    BusPickCam->setActive(true);
    GM().MainDriveCam->setActive(false);
    co_await rt::Wait::game(kPickStopCamShot);

    BusDoorCam->setActive(true);
    BusPickCam->setActive(false);
    GM().DoorOPCL->setActive(true);
    // Reached about 3.25 s after the start (1 + 1 + 0.25 + 1). There is no time limit: the bus
    // stays locked until ButtonPressed becomes true.
    co_await rt::Wait::until([] { return GM().ButtonPressed; });

    AnimatorOf(*BussDoor).setBool(kFlagOpen, true);
    // Cleared as soon as it is used; left true, it would let the wait at the next stop pass at
    // once without a press.
    GM().ButtonPressed = false;
    if (secondStop) {
        // Level 7 takes group 0 and level 8 group 1. On any other level PCount1 keeps its earlier
        // value, and that value picks the group.
        if (GM().levelno == kSecondStopLevelA) PCount1 = 0;
        if (GM().levelno == kSecondStopLevelB) PCount1 = 1;
        rt::SceneObject& waiting = *rt::listEntry(Pessenger1, PCount1, "CheckPointManager.Pessenger1");
        waiting.setActive(true);
        Pess2 = ChildrenOf(waiting);
    }
    co_await rt::Wait::game(kPickDoorOpening);

    BusPickCam->setActive(true);
    BusDoorCam->setActive(false);
    for (size_t i = 0; i < passengers.size(); ++i) {
        rt::SceneObject& passenger = *passengers[i];
        // Child 0 of the passenger is hidden just before the walk starts, so each passenger needs
        // at least one child as well as a walker.
        passenger.child(0).setActive(false);
        WalkerOf(passenger).PessengerMoveMent();
        co_await rt::Wait::game(kPickBoardingGap);
    }
    co_await rt::Wait::game(kPickBoardingTail);

    GM().MainDriveCam->setActive(true);
    BusPickCam->setActive(false);
    // Passengers are hidden only after the main camera is back and the tail wait has given them
    // time to walk. Four of them take about 0.4 s.
    for (size_t i = 0; i < passengers.size(); ++i) {
        passengers[i]->setActive(false);
        co_await rt::Wait::game(kPickHideGap);
    }

    int level = GM().levelno;
    bool twoStops = level == kSecondStopLevelA || level == kSecondStopLevelB;
    if (!secondStop) {
        // The seated passengers show; the seats of the second stop stay empty for now.
        rt::SceneObject& seated = *rt::listEntry(LevelPessenger, level, "CheckPointManager.LevelPessenger");
        seated.setActive(true);
        // Follows the activation with no wait between, so seats 2 and 3 are already empty when the
        // group first appears.
        if (twoStops) SetSeats(seated, false);
        co_await rt::Wait::game(kPickSeatedShown);
    } else if (twoStops) {
        // The group itself is not switched on here: the first stop has done that, and this adds
        // the two passengers who boarded now.
        SetSeats(*rt::listEntry(LevelPessenger, level, "CheckPointManager.LevelPessenger"), true);
    }

    AnimatorOf(*BussDoor).setBool(kFlagOpen, false);
    co_await rt::Wait::game(kPickDoorClosing);

    // The hold is lifted before BusController comes back, the reverse of the order at the start,
    // so the controller never returns to a bus that is still frozen.
    UnlockBus();
    GM().BusController->setActive(true);
    CollVoices::Inst->PickVoiceOver();
}

// Runs like a pick-up up to the stop camera, but the door then opens by itself, with no button to
// wait for, and the sequence ends by completing the level.
rt::Sequence CheckPointManager::OneDrop() {
    LockBus();
    GM().BusController->setActive(false);
    GM().Flicker->setActive(true);
    co_await rt::Wait::game(kDropFlickerLead);

    PlaceBusAtMarker(kMarkerStop);
    co_await rt::Wait::game(kDropFlickerTrail);

    GM().Flicker->setActive(false);
    co_await rt::Wait::game(kDropBeforeStopCam);

    CollVoices::Inst->DropVoiceOver();
    BusPickCam->setActive(true);
    GM().MainDriveCam->setActive(false);
    co_await rt::Wait::game(kDropStopCamShot);

    AnimatorOf(*BussDoor).setBool(kFlagOpen, true);
    // The passengers who leave are the children of the level's seated group, the one the pick-up
    // shows. LP1 is rebuilt here, so whatever it held before is dropped.
    LP1 = ChildrenOf(*rt::listEntry(LevelPessenger, LevelPess, "CheckPointManager.LevelPessenger"));
    co_await rt::Wait::game(kDropDoorOpening);

    for (size_t i = 0; i < LP1.size(); ++i) {
        // PessengerMoveMent1 is the walk out; boarding uses PessengerMoveMent. With four
        // passengers the level completes about 12 s after the first one starts (4 x 0.5 + 10).
        WalkerOf(*LP1[i]).PessengerMoveMent1();
        co_await rt::Wait::game(kDropLeavingGap);
    }
    co_await rt::Wait::game(kDropLeavingTail);

    // The level is completed while the bus is still locked, and the lock goes in the same step.
    // BusController stays off, unlike after a pick-up.
    GM().LevelComp();
    UnlockBus();
}

// The bus is neither moved nor released here: it stays frozen where it crossed the line, and the
// level completes 1.5 s later.
rt::Sequence CheckPointManager::LevelEnding() {
    LockBus();
    GM().BusController->setActive(false);
    co_await rt::Wait::game(kEndingHold);

    GM().LevelComp();
}

rt::Sequence CheckPointManager::PetrolPump() {
    // Held by a kinematic body instead of LockBus, and BusController stays on until the engine is
    // off. WayGuide treats this as held as well.
    BusBody().setKinematic(true);
    GM().Flicker->setActive(true);
    co_await rt::Wait::game(kPumpFlickerLead);

    PlaceBusAtMarker(kMarkerStop);
    co_await rt::Wait::game(kPumpFlickerTrail);

    GM().Flicker->setActive(false);
    co_await rt::Wait::game(kPumpBeforePrompt);

    GM().StartButton->setEnabled(true);
    GM().TurnOFEng->setActive(true);
    // Waits without a time limit until TOfE is true; the pump and its animation start only after
    // that.
    co_await rt::Wait::until([] { return GM().TOfE; });

    GM().TurnOFEng->setActive(false);
    GM().BusController->setActive(false);
    co_await rt::Wait::game(kPumpEngineOffPause);

    GM().FuelPump->setActive(true);
    ani->setEnabled(true);
    co_await rt::Wait::game(kPumpRefuelling);

    GM().FuelPump->setActive(false);
    GM().LevelComp();
}

rt::Sequence CheckPointManager::PesMODE123() {
    std::vector<rt::Ref<rt::SceneObject>>& reactions = GM().PesMode;
    // Hides all reactions first, so one still showing from an earlier collision does not stay up
    // beside the new one.
    for (size_t i = 0; i < reactions.size(); ++i) reactions[i]->setActive(false);
    // An empty list has nothing to show (rather than picking entry 0 of nothing).
    if (reactions.empty()) co_return;
    // The index relies on the upper bound being left out: with three reactions k is 0, 1 or 2.
    int k = runtime().random().range(0, int(reactions.size()));
    reactions[size_t(k)]->setActive(true);
    co_await rt::Wait::game(kPesModeShown);

    // The list is fetched again by name because it may have changed during the wait; k was checked
    // only against its earlier size.
    rt::listEntry(GM().PesMode, k, "GameManager.PesMode")->setActive(false);
}

rt::Sequence CheckPointManager::OpenBusStopGate() {
    // The bus is held for both waits, two seconds in all, so it cannot drive into the gates while
    // they open.
    BusBody().setKinematic(true);
    co_await rt::Wait::game(kGateHold);

    SetGate(0, true);
    SetGate(1, true);
    co_await rt::Wait::game(kGateOpening);

    BusBody().setKinematic(false);
}

rt::Sequence CheckPointManager::CloseBusStopGate() {
    // The route moves on first and the gates close half a second later. The bus is not held
    // meanwhile.
    MyPathManager::Instance->GoToNextCheckPoint();
    co_await rt::Wait::game(kGateCloseDelay);

    SetGate(0, false);
    SetGate(1, false);
}

// ---- registration ---------------------------------------------------------------------------

void CheckPointManager::describe(rt::TypeBuilder<CheckPointManager>& t) {
    t.field("OpenGate", &CheckPointManager::OpenGate);
    t.field("Pessenger", &CheckPointManager::Pessenger);
    t.field("LevelPessenger", &CheckPointManager::LevelPessenger);
    t.field("Pessenger1", &CheckPointManager::Pessenger1);
    t.field("Stop", &CheckPointManager::Stop);
    t.field("Go", &CheckPointManager::Go);
    t.field("Go1", &CheckPointManager::Go1);
    t.field("BussDoor", &CheckPointManager::BussDoor);
    // Pess1, LP1 and Pess2 are registered like the other lists, but the code refills them: start()
    // on levels with a first stop, OneDrop, and PickUp at the second stop.
    t.field("Pess1", &CheckPointManager::Pess1);
    t.field("LP1", &CheckPointManager::LP1);
    t.field("Pess2", &CheckPointManager::Pess2);
    t.field("BusPickCam", &CheckPointManager::BusPickCam);
    t.field("BusDoorCam", &CheckPointManager::BusDoorCam);
    t.field("ani", &CheckPointManager::ani);
    // A value given for PCount or LevelPess does not last: start() overwrites both with the
    // selected level.
    t.field("PCount", &CheckPointManager::PCount);
    t.field("PCount1", &CheckPointManager::PCount1);
    t.field("LevelPess", &CheckPointManager::LevelPess);
    t.field("check", &CheckPointManager::check);
    // The operations are bound to the Start methods, not to the sequences of the same name, and
    // the registered names leave out that prefix.
    t.op("OpenBusStopGate", &CheckPointManager::StartOpenBusStopGate);
    t.op("CloseBusStopGate", &CheckPointManager::StartCloseBusStopGate);
}
