#pragma once

namespace rt {
class TypeRegistry;
// Registers the physics components ("Collider", "RigidBody").
void registerPhysicsTypes(TypeRegistry& r);
} // namespace rt
