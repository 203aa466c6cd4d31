/*
 * Adapts the physics module's ground ray to the raycaster interface of Bullet's vehicle.
 */
#include "platform/vehicle/FilteredVehicleRaycaster.h"

#include "platform/physics/BulletBridge.h"

namespace rt {

void* FilteredVehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    BulletBridge::RayHit hit;
    // On a miss result is left untouched, so test the returned pointer first.
    if (!BulletBridge::castGroundRay(world_, chassis_, from, to, hit)) return nullptr;
    result.m_hitPointInWorld = hit.point;
    result.m_hitNormalInWorld = hit.normal;
    result.m_distFraction = hit.fraction;
    return const_cast<btCollisionObject*>(hit.object);
}

} // namespace rt
