#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Fwd.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Fwd.h"

namespace rt {

// A view into the scene. Of the running cameras, the one with the highest depth is the view
// (the latest woken wins a tie), so switching camera objects on and off picks the view.
//
// While the trace is on, a running camera that comes to rest somewhere else than where it was
// last told is traced ("camera": its object and its world position to a tenth): the garage's
// camera arriving at a bus, a chase camera behind a bus the game holds. At rest means it has not
// moved a millimetre for 0.2 s of game time; a camera that creeps is told again each time it has
// moved more than 5 cm from the place told.
class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000;
    float depth = 0;

    void lateUpdate() override;

    static Camera* current(Runtime& rt);
    static void describe(TypeBuilder<Camera>& t);

private:
    Vec3 lastFrame_;
    Vec3 told_;
    double stillSince_ = 0; // game time
    bool seen_ = false, toldOnce_ = false;
};

} // namespace rt
