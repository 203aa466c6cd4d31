#include "platform/vehicle/FilteredVehicleRaycaster.h"

#include "platform/physics/ExactRay.h"
#include "platform/physics/PhysicsImpl.h"

namespace rt {

namespace {

struct GroundCallback : ExactRayCallback {
    GroundCallback(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
        : ExactRayCallback(from, to), chassis_(chassis) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == &chassis_ || !o->hasContactResponse()) return false;
        const ProxyInfo* info = proxyInfo(o);
        const ProxyInfo* own = proxyInfo(&chassis_);
        if (info && (info->placeholder || info->trigger)) return false;
        if (info && own && info->body && info->body == own->body) return false;
        return ExactRayCallback::needsCollision(proxy);
    }

    const btCollisionObject& chassis_;
};

} // namespace

void* FilteredVehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    GroundCallback cb(from, to, chassis_);
    rayTestExact(world_, from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

} // namespace rt
