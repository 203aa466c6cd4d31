#pragma once
// Internal to the physics module: only its own sources (src/platform/physics/**.cpp) include it.
// It holds what Collider, RigidBody and PhysicsWorld share with each other and nobody else: the
// Bullet objects behind each component and the world's entry points for its components. Other
// kits that build on Bullet use platform/physics/BulletBridge.h.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/DynamicsWorld.h"

namespace rt {

// What a Bullet collision object stands for; every object we add to Bullet carries a pointer to
// one of these as its user pointer, so broadphase filtering, the contact scan and ray casts can
// get back to our components.
struct ProxyInfo {
    Collider* collider = nullptr; // stand-alone objects: static solids and every trigger volume
    RigidBody* body = nullptr;    // the body the object moves with; null for static colliders
    bool trigger = false;
    bool placeholder = false;     // a body without solid colliders: it collides with nothing
};

// The radius of the stand-in shape of a body without solid colliders (it collides with nothing).
inline constexpr float kPlaceholderRadius = 0.05f;

inline const ProxyInfo* proxyInfo(const btCollisionObject* o) {
    return o ? static_cast<const ProxyInfo*>(o->getUserPointer()) : nullptr;
}

struct Collider::Impl {
    PhysicsWorld* world = nullptr;      // set while the collider is in the world
    uint32_t id = 0;                    // creation order: sorts contact reports deterministically
    RigidBody* body = nullptr;          // the body it is attached to, null when static
    SceneObject* bodyObject = nullptr;  // kept after leaving, for the last reports
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // stand-alone static solid or trigger volume
    ProxyInfo info;
    // The settings and the object's scale the Bullet shape was built from; a change rebuilds it.
    ColliderDef built;
    Vec3 builtScale;
    btTransform local = btTransform::getIdentity(); // pose in its body's frame
    uint64_t stamp = 0;    // world stamp (static) or stamp relative to the body's object
    // A static collider that has been through a step since it was placed: the world looks at
    // it again only when a watched transform moves (see PhysicsWorld::Impl::detectChanges).
    bool settled = false;
    bool sizeWarned = false;
};

struct RigidBody::Impl {
    PhysicsWorld* world = nullptr; // set while the body is in the world
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;   // the solid colliders, in the body's frame
    std::unique_ptr<btSphereShape> placeholder;  // shape of a body without solid colliders
    std::vector<Collider*> triggers;             // trigger volumes that move with the body
    ProxyInfo info;
    bool dirty = true;   // shape, mass or kinematic state changed: rebuild before the next step
    bool neverSleeps = false; // an action (a vehicle) pushes it from inside the step
    bool inBullet = false;
    uint64_t stamp = 0;  // the object's world stamp when physics last wrote or read it
    // Motion at the start of the step, for the relative speed of a collision (after the step
    // the solver has already taken it away).
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0}, preCentre{0, 0, 0};

    // The settings the Bullet body was last built from (as given, before sanitising).
    RigidBodyDef built;
    bool massWarned = false;

    // The body's frame in the world: the object's pose moved to the centre of mass.
    static btTransform frameOf(const RigidBody& rb);
};

// The one door to the private state of the module's components (a friend of each).
class PhysicsInternal {
public:
    static Collider::Impl& of(Collider& c) { return *c.impl_; }
    static const Collider::Impl& of(const Collider& c) { return *c.impl_; }
    static RigidBody::Impl& of(RigidBody& b) { return *b.impl_; }
    static const RigidBody::Impl& of(const RigidBody& b) { return *b.impl_; }
    static PhysicsWorld::Impl& of(PhysicsWorld& w) { return *w.impl_; }
};

inline Collider::Impl& implOf(Collider& c) { return PhysicsInternal::of(c); }
inline const Collider::Impl& implOf(const Collider& c) { return PhysicsInternal::of(c); }
inline RigidBody::Impl& implOf(RigidBody& b) { return PhysicsInternal::of(b); }
inline const RigidBody::Impl& implOf(const RigidBody& b) { return PhysicsInternal::of(b); }

// The world's side, in PhysicsWorld.cpp: components entering and leaving it, and applying
// changed state (kinematic switch, constraints, shapes) before Bullet is next used.
void enterWorld(PhysicsWorld& w, Collider& c);
void leaveWorld(PhysicsWorld& w, Collider& c);
void enterWorld(PhysicsWorld& w, RigidBody& b);
void leaveWorld(PhysicsWorld& w, RigidBody& b);
void flushWorld(PhysicsWorld& w);
// A body that game code put somewhere else: it wakes, and so does what rested on it or against it.
void wakeMoved(PhysicsWorld& w, RigidBody& b);
DynamicsWorld& bulletWorld(PhysicsWorld& w);
class RayCorridors;
// The corridors of the wheels' ground rays (BulletBridge::castGroundRay).
RayCorridors& groundRayCorridors(PhysicsWorld& w);

} // namespace rt
