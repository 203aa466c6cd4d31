#pragma once
#include "platform/scene/Fwd.h"

namespace rt {
// Registers the physics components ("Collider", "RigidBody").
void registerPhysicsTypes(TypeRegistry& r);
} // namespace rt
