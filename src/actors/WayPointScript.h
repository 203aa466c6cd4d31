#pragma once
// A passenger that walks a list of waypoints: into the bus when it boards, out of it when it
// leaves. It steps a little towards MovToW[Count] every frame of game time, faces where it goes,
// drives the figure's animator flags and stops by itself at the last waypoint. The pick-up and
// drop-off sequences start the walks and then wait fixed times; nothing reads the flags back.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vec3.h"
#include "platform/media/Animator.h"
#include "platform/scene/Fwd.h"

class WayPointScript : public rt::Component {
public:
    std::vector<rt::Ref<rt::SceneObject>> MovToW; // waypoints; their positions are read every frame
    rt::Ref<rt::SceneObject> LookAtPoint;          // faced when the boarding walk ends
    rt::Ref<rt::Animator> ani;                     // the figure's animator, found at start
    float Distence = 0;                            // arrival radius (3D distance)
    int Speed = 0;                                 // scene units per second of game time
    int Count = 0;                                 // waypoint being walked to; only ever grows
    bool MoveToward = false;                       // boarding walk in progress
    bool MoveToward1 = false;                      // leaving walk in progress

    // Starts the boarding walk (Count is left as it is).
    void PessengerMoveMent();
    // Starts the leaving walk; "Walking" follows on its first frame.
    void PessengerMoveMent1();

    void start() override;
    void update() override;

    static void describe(rt::TypeBuilder<WayPointScript>& t);

private:
    void BoardingWalk();
    void LeavingWalk();
    void StepToCurrentWaypoint();
    void AdvanceCount();
    bool AtCurrentWaypoint() const;
    bool AtLastWaypoint() const;
    int LastIndex() const { return int(MovToW.size()) - 1; }
    rt::Vec3 CurrentWaypoint() const;
};
