#pragma once
#include <string>
#include <vector>

#include "platform/core/Vec3.h"

namespace rt {

// The frozen axes of a body, a set of RigidBodyDef::Constraint bits (a list of names in a
// scene file, for example ["freezePositionX", "freezeRotation"]).
struct BodyConstraints {
    unsigned bits = 0;
    bool operator==(const BodyConstraints&) const = default;
};

// The settings of a rigid body: what a scene file gives for a "RigidBody" (under the same field
// names, noted where the member's name differs) and what game code sets on the component.
struct RigidBodyDef {
    enum Constraint : unsigned {
        None = 0,
        FreezePositionX = 1, FreezePositionY = 2, FreezePositionZ = 4,
        FreezeRotationX = 8, FreezeRotationY = 16, FreezeRotationZ = 32,
        FreezePosition = 7, FreezeRotation = 56, FreezeAll = 63,
    };

    float mass = 1;            // kg, above 0 (unused while kinematic)
    bool useGravity = true;
    float drag = 0;            // 1/s, 0 or more: the speed falls by a factor exp(-drag) each second
    float angularDrag = 0.05f; // 1/s, 0 or more: the same for the spin
    Vec3 centerOfMass;         // m along the object's axes from its origin
    bool kinematic = false;    // "isKinematic": held where the game puts it, pushing what it meets
    BodyConstraints frozenAxes; // "constraints": axes frozen, along the world axes

    bool operator==(const RigidBodyDef&) const = default;
};

// The settings as the physics world builds them: a mass that is not above 0 becomes 1 (and,
// unless the body is kinematic, a line in `problems`), a negative or non-finite drag none,
// and constraint bits beyond FreezeAll are dropped.
RigidBodyDef sanitised(const RigidBodyDef& d, std::vector<std::string>* problems = nullptr);

} // namespace rt
