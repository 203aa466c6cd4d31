#pragma once
// The route-mode reactions of the player bus. Every selectable bus carries one, with the same
// scene references; only the bus the level controller activates runs it.
//
//   set-up (start)          shows the level's stop markers and waiting passengers
//   triggerEntered          the entry dispatch by the volume's tag: chain, pick-up, drop-off,
//                           pump, finish, turn prompts
//   triggerStayed/Left      bus-stop gates open while the bus is in front of them
//   collisionBegan          "Damage" fails the level; "PesMode1" shows a passenger reaction
//   OnePick, OnePick1       the two pick-up choreographies
//   OneDrop, LevelEnding    the drop-off and the finish line
//   PetrolPump              refuelling with the engine off
//   PesMODE123              one passenger-reaction object for a second
//   Open/CloseBusStopGate   gate sequences the scene may start; no game logic does
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/core/Vec3.h"
#include "platform/media/Animator.h"
#include "platform/physics/Fwd.h"
#include "platform/scene/Fwd.h"

class GameManager;

class CheckPointManager : public rt::Component {
public:
    std::vector<rt::Ref<rt::SceneObject>> OpenGate;       // 0, 1 "OPEN"; 2 "OPEN1"; 3 "OPEN2"; 4 "OPEN3"
    std::vector<rt::Ref<rt::SceneObject>> Pessenger;      // per level: waiting at the first stop
    std::vector<rt::Ref<rt::SceneObject>> LevelPessenger; // per level: seated in the bus
    std::vector<rt::Ref<rt::SceneObject>> Pessenger1;     // second stop: 0 level 7, 1 level 8
    std::vector<rt::Ref<rt::SceneObject>> Stop;           // per level, tagged "Stop"
    std::vector<rt::Ref<rt::SceneObject>> Go;             // per level, tagged "Go"
    std::vector<rt::Ref<rt::SceneObject>> Go1;            // 0 level 7, 1 level 8, tagged "Go1"
    rt::Ref<rt::SceneObject> BussDoor;
    std::vector<rt::Ref<rt::SceneObject>> Pess1; // run time: first-stop passengers
    std::vector<rt::Ref<rt::SceneObject>> LP1;   // run time: passengers leaving at the drop-off
    std::vector<rt::Ref<rt::SceneObject>> Pess2; // run time: second-stop passengers
    rt::Ref<rt::SceneObject> BusPickCam;
    rt::Ref<rt::SceneObject> BusDoorCam;

private:
    rt::Ref<rt::SceneObject> StPoint; // the marker the bus was last placed at

public:
    rt::Ref<rt::Animator> ani; // refuelling animation, disabled until the pump runs
    int PCount = 0;
    int PCount1 = 0;
    int LevelPess = 0;
    bool check = false; // passengers on board

    // Sequence starters: each call makes a new, independent sequence for startSequence().
    rt::Sequence OnePick();
    rt::Sequence OnePick1();
    rt::Sequence OneDrop();
    rt::Sequence LevelEnding();
    rt::Sequence PetrolPump();
    rt::Sequence PesMODE123();
    rt::Sequence OpenBusStopGate();
    rt::Sequence CloseBusStopGate();

    // The heading angle in degrees (0 to 180) between two forward axes.
    static float HeadingAngle(const rt::Vec3& f, const rt::Vec3& g);

    void start() override;
    void triggerEntered(const rt::Contact& c) override;
    void triggerStayed(const rt::Contact& c) override;
    void triggerLeft(const rt::Contact& c) override;
    void collisionBegan(const rt::Contact& c) override;

    static void describe(rt::TypeBuilder<CheckPointManager>& t);

private:
    rt::Sequence PickUp(bool secondStop);
    // Shared steps of the sequences; each runs within one step.
    void LockBus();
    void UnlockBus();
    void PlaceBusAtMarker(const char* tag);

    bool PassesHeading(const rt::SceneObject& volume, float limit) const;
    void SetGatesByTag(const rt::SceneObject& volume, bool open);
    void SetGate(int index, bool open);
    static GameManager& GM();
    static rt::RigidBody& BusBody();

    // What the scene's buttons and animation events can call.
    void StartOpenBusStopGate() { startSequence(OpenBusStopGate()); }
    void StartCloseBusStopGate() { startSequence(CloseBusStopGate()); }
};
