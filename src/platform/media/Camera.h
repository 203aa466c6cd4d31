#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Fwd.h"
#include "platform/scene/Fwd.h"

namespace rt {

// A view into the scene. Of the running cameras, the one with the highest depth is the view
// (the latest woken wins a tie), so switching camera objects on and off picks the view.
class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000;
    float depth = 0;

    static Camera* current(Runtime& rt);
    static void describe(TypeBuilder<Camera>& t);
};

} // namespace rt
