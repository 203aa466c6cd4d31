#pragma once
// How the wheels of a wheeled object look this frame: the data the window draws them from.
// A kit that simulates wheels (the vehicle kit) adds this component to its object and fills it
// every frame; the renderer reads only this, so it needs to know nothing of vehicles.
//
//   wheels[i]     numbered front left, front right, rear left, rear right
//   ownRenderers  the object has wheel renderers of its own (children named "...wheel...");
//                 they are turned by the wheel's pose instead of built-in wheels being drawn
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

namespace rt {

struct WheelPose {
    Vec3 centre;          // in the object's own frame, metres
    float radius = 0.5f;  // metres
    float steerDeg = 0;   // turn about the object's up axis
    float spinDeg = 0;    // roll about the axle
};

class WheelSet : public Component {
public:
    bool shown = false; // false while the kit is not simulating (nothing drawn for it)
    bool ownRenderers = false;
    std::vector<WheelPose> wheels;
};

} // namespace rt
