#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Fwd.h"
#include "platform/vehicle/CameraView.h"
#include "platform/vehicle/PlayerBus.h"

namespace rt {

// Follows a target from behind and above, smoothly (on the object that carries the Camera).
// Without a target it follows the player's bus (VehicleController::findPlayer). The player's
// choice of view (CameraView) moves it closer behind, with the same smoothing, or into the cab,
// where it is fixed to the bus at the driver's eye and looks ahead along the bus.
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
    void placeInCab(const SceneObject& t);
    CameraView::Mode chosenMode();
    // Where the view chosen wants the camera behind the target, and the height it looks at.
    float distanceNow() const;
    float heightNow() const;
    float lookHeightNow() const;
    PlayerBus playerBus_;
    Ref<SceneObject> player_; // the bus followed last
    bool snap_ = true;
    CameraView::Mode mode_ = CameraView::Mode::Chase;

public:
    // The driver's eye in the followed object's own frame: inside the front left of its body
    // (its first solid box collider), or a bus-sized guess without one.
    static Vec3 cabEye(const SceneObject& bus);

public:
    static void describe(TypeBuilder<ChaseCamera>& t);
};

} // namespace rt
