#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Fwd.h"
#include "platform/vehicle/PlayerBus.h"

namespace rt {

// Follows a target from behind and above, smoothly (on the object that carries the Camera).
// Without a target it follows the player's bus (VehicleController::findPlayer).
class ChaseCamera : public Component {
public:
    Ref<SceneObject> target;
    float distance = 14;
    float height = 5;
    float lookHeight = 1.5f;
    float smoothing = 4; // per second

    void lateUpdate() override;
    void enabled() override; // snaps behind the target

private:
    SceneObject* followed();
    void snapBehind(const SceneObject& t);
    PlayerBus playerBus_;
    Ref<SceneObject> player_; // the bus followed last
    bool snap_ = true;

public:
    static void describe(TypeBuilder<ChaseCamera>& t);
};

} // namespace rt
