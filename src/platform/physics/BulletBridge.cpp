/*
 * Gives code outside the physics module access to the Bullet objects behind its components. Bodies
 * and worlds are looked up on each call, so this class holds no state and hands over no ownership.
 * The ground ray filters candidates through GroundCallback and copies the closest hit into the
 * caller's RayHit.
 */
#include "platform/physics/BulletBridge.h"

#include "platform/physics/internal/ExactRay.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/internal/RayCorridors.h"

namespace rt {

namespace {

// Bullet's ray filter plus ours: what a wheel may stand on.
struct GroundCallback : ExactRayCallback {
    GroundCallback(const btVector3& from, const btVector3& to, const btCollisionObject& chassis, const RigidBody& own)
        : ExactRayCallback(from, to), chassis_(chassis), own_(own) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The chassis is matched by address, before its ProxyInfo is looked at.
        if (o == &chassis_ || !o->hasContactResponse()) return false;
        const ProxyInfo* info = proxyInfo(o);
        if (info && (info->placeholder || info->trigger)) return false;
        // Catches objects other than the chassis that belong to the same body.
        if (info && info->body == &own_) return false;
        return ExactRayCallback::needsCollision(proxy);
    }

    // Held by reference, so the body must outlive the callback; castGroundRay() keeps the callback
    // on its stack.
    const btCollisionObject& chassis_;
    const RigidBody& own_;
};

} // namespace

btRigidBody& BulletBridge::body(RigidBody& rb) { return *implOf(rb).body; }

void BulletBridge::keepAwake(RigidBody& rb) {
    // The flag makes the state last: rebuild() sets the activation state anew and would otherwise
    // choose ACTIVE_TAG for a dynamic body. The call below takes effect at once.
    implOf(rb).neverSleeps = true;
    implOf(rb).body->forceActivationState(DISABLE_DEACTIVATION);
}

void BulletBridge::attach(PhysicsWorld& world, btActionInterface& action) { bulletWorld(world).addAction(&action); }

void BulletBridge::detach(PhysicsWorld& world, btActionInterface& action) { bulletWorld(world).removeAction(&action); }

bool BulletBridge::castGroundRay(PhysicsWorld& world, RigidBody& own, const btVector3& from, const btVector3& to,
                                 RayHit& hit) {
    GroundCallback cb(from, to, *implOf(own).body, own);
    DynamicsWorld& bullet = bulletWorld(world);
    rayTestExact(bullet, from, to, cb, &groundRayCorridors(world), bullet.stepsBegun());
    // On a miss `hit` keeps what the caller had in it, so read it only after true.
    if (!cb.hasHit()) return false;
    hit.point = cb.m_hitPointWorld;
    hit.normal = cb.m_hitNormalWorld.normalized();
    hit.fraction = cb.m_closestHitFraction;
    hit.object = cb.m_collisionObject;
    return true;
}

} // namespace rt
