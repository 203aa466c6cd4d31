#pragma once
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionWorld;
class btCollisionObject;

namespace rt {

// The ground probe of a raycast vehicle's wheels. Unlike Bullet's stock raycaster it ignores
// the vehicle's own chassis, trigger volumes and other objects without contact response, and
// it accepts static colliders (plain collision objects) as ground.
class FilteredVehicleRaycaster : public btVehicleRaycaster {
public:
    FilteredVehicleRaycaster(btCollisionWorld& world, const btCollisionObject& chassis)
        : world_(world), chassis_(chassis) {}

    // Returns the hit object (non-null) or null for no ground within the ray.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
};

} // namespace rt
