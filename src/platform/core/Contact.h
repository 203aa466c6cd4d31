#pragma once
#include "platform/core/Fwd.h"
#include "platform/core/Vec3.h"

namespace rt {

class Collider;

// One contact report, as a component sees it: the other object (the object of the other
// collider) and the two colliders of the pair.
struct Contact {
    SceneObject* other = nullptr;
    Collider* otherCollider = nullptr;
    Collider* ownCollider = nullptr;
    Vec3 point;             // a contact point in world space (collisions only)
    Vec3 relativeVelocity;  // of the other body relative to ours (collisions only)
};

} // namespace rt
