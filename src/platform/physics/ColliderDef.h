#pragma once
#include "platform/core/Vec3.h"

namespace rt {

// The settings of a collider: what a scene file gives for a "Collider" (under the same field
// names) and what game code sets on the component. Lengths are metres along the object's own
// axes, before its scale.
struct ColliderDef {
    enum class Shape { Box, Sphere, Capsule, Cylinder };

    Shape shape = Shape::Box;
    // Box: full extents. Sphere: diameter in x. Capsule and cylinder: diameter in x and full
    // height in y, along the local Y axis. Scaled by the object's scale; a scaled size below
    // 1 cm is reported in the log and raised to 1 cm when the shape is built.
    Vec3 size = Vec3::one(); // m
    Vec3 center;             // m, offset of the shape from the object's origin
    bool isTrigger = false;  // a trigger volume reports what enters it and stops nothing
    float friction = 0.6f;   // Coulomb coefficient, 0 or more
    float restitution = 0;   // share of the closing speed given back in a bounce, 0..1

    bool operator==(const ColliderDef&) const = default;
};

// The settings as the physics world builds them: non-finite numbers become the defaults,
// friction is at least 0 and restitution within 0..1. (The size is checked after scaling.)
ColliderDef sanitised(const ColliderDef& d);

} // namespace rt
