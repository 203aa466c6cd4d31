#pragma once
// The classes of the physics module that other headers name without needing their definitions.

namespace rt {

class Collider;
class PhysicsWorld;
class RigidBody;

} // namespace rt
