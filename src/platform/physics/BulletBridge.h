#pragma once
// The seam for kits that build on Bullet themselves (the vehicle kit's raycast vehicle): the
// Bullet body behind a RigidBody, actions stepped inside the world's Bullet step, the module's
// ground ray, and the conversions between our maths types and Bullet's. Game code has no use
// for it; the rest of the physics module stays behind its own internal header.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/physics/Fwd.h"

class btActionInterface;
class btCollisionObject;
class btRigidBody;

namespace rt {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()).normalized(); }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

class BulletBridge {
public:
    // The Bullet body of a rigid body. It lives as long as the component, across kinematic
    // switches, shape changes and leaving and re-entering the world, so an action may keep it.
    static btRigidBody& body(RigidBody& rb);
    // The body never sleeps: an action pushes it from inside the step, which no wake-up sees.
    static void keepAwake(RigidBody& rb);

    // An action (a raycast vehicle) that Bullet updates inside each step of the world. Attach
    // it once; detach it before it or the world goes.
    static void attach(PhysicsWorld& world, btActionInterface& action);
    static void detach(PhysicsWorld& world, btActionInterface& action);

    struct RayHit {
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 1, 0}; // unit length
        btScalar fraction = 1;     // of the way from `from` to `to`
        const btCollisionObject* object = nullptr;
    };
    // The nearest ground along from -> to for a wheel of `own`: any solid collider, static
    // ones included, except own's colliders; trigger volumes, objects without contact
    // response and bodies without solid colliders are not ground. Boxes are hit exactly.
    // Meant for use inside the step (the world's pending changes are not applied first).
    static bool castGroundRay(PhysicsWorld& world, RigidBody& own, const btVector3& from, const btVector3& to,
                              RayHit& hit);
};

} // namespace rt
