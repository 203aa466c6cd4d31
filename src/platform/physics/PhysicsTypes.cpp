/*
 * Fills a given type registry with the module's two component classes under fixed names.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

void registerPhysicsTypes(TypeRegistry& r) {
    r.add<Collider>("Collider");
    r.add<RigidBody>("RigidBody");
}

} // namespace rt
