#pragma once
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include "platform/physics/Fwd.h"

namespace rt {

// The ground probe of a raycast vehicle's wheels. Unlike Bullet's stock raycaster it ignores
// the vehicle's own body, trigger volumes and other objects without contact response, and it
// accepts static colliders (plain collision objects) as ground: the physics module's ground ray.
class FilteredVehicleRaycaster : public btVehicleRaycaster {
public:
    FilteredVehicleRaycaster(PhysicsWorld& world, RigidBody& chassis) : world_(world), chassis_(chassis) {}

    // Returns the hit object (non-null) or null for no ground within the ray.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    PhysicsWorld& world_;
    RigidBody& chassis_;
};

} // namespace rt
