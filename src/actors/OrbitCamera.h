#pragma once
// Circles its object (a camera) around a target at a fixed distance and height, always looking
// at it: the slow fly-around of a showcase shot. The orbit runs in game time, so it stands
// still while the game is paused.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Fwd.h"

class OrbitCamera : public rt::Component {
public:
    rt::Ref<rt::SceneObject> target;
    float distance = 10; // horizontal distance from the target
    float height = 4;    // above the target
    float speed = 20;    // degrees per second of game time; negative turns the other way

    // The bearing around the target, in degrees (0 = on the target's +Z side).
    float angle() const { return angle_; }

    void start() override;
    void lateUpdate() override;

    static void describe(rt::TypeBuilder<OrbitCamera>& t);

private:
    void place();
    float angle_ = 0;
};
