// The Bullet world behind the runtime's colliders and rigid bodies.
//
//   Impl            the Bullet objects and the registered components
//   placing         a collider goes into Bullet as a static object, a child of its body's
//                   compound shape, or (trigger volumes) an object of its own
//   waking          sleeping bodies woken by changes around them that Bullet does not see
//   bodies          building a body's Bullet state from its sanitised settings
//   one step        changes -> poses in -> listeners -> Bullet -> poses out -> reports
//   reports         contact scan over the dispatcher's manifolds, delivery to components
//   PhysicsWorld    the public face: the step, gravity, rays, step listeners
//   entry points    components entering and leaving the world (PhysicsInternal.h)
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/internal/ContactTracker.h"
#include "platform/physics/internal/DynamicsWorld.h"
#include "platform/physics/internal/ExactRay.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/internal/RayCorridors.h"
#include "platform/physics/RigidBody.h"

namespace rt {

namespace {

// A pair that did not touch in the last step needs a point this close to start touching; one
// that did keeps touching while Bullet keeps any point (it drops them beyond about 2 cm). The
// gap keeps resting contacts from flickering between began and ended.
constexpr float kNewContactDistance = 0.005f;
constexpr float kMinSize = 0.01f;

// A dynamic body slower than these for kRestTime is at rest and may sleep.
constexpr float kSleepSpeed = 0.1f; // m/s
constexpr float kSleepSpin = 0.1f;  // rad/s
// Bullet's own 2 s kept every course's hurdles in the solver for their first two seconds, a
// quarter of a hurdle level's run, and let a row of rollers that touch each other sleep only
// when all of them had been slow for 2 s at once, which their jolts on the ground rarely allow.
// Every autopilot level plays out the same with 0.5 s (and with 0.1 s).
constexpr float kRestTime = 0.5f; // s

// Which pairs of objects meet at all. Anything a trigger volume can report needs a pair even
// when no solid response follows, so the rules are ours, not Bullet's group masks (which would,
// for example, drop a held kinematic bus from a trigger it stands in).
bool canMeet(const ProxyInfo& a, const ProxyInfo& b) {
    auto dynamic = [](const ProxyInfo& i) { return i.body && !implOf(*i.body).built.kinematic; };
    if (a.placeholder || b.placeholder) return false;
    if (!a.body && !b.body) return false; // static against static
    if (a.body == b.body) return false;   // one body's own colliders
    if (a.trigger || b.trigger) return true;
    return dynamic(a) || dynamic(b);
}

class OverlapFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ProxyInfo* a = proxyInfo(static_cast<btCollisionObject*>(p0->m_clientObject));
        const ProxyInfo* b = proxyInfo(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b)
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        return canMeet(*a, *b);
    }
};

// A touching pair keeps touching while its shapes are this close, like Bullet's own contact
// breaking threshold.
constexpr float kKeepDistance = 0.02f;

Vec3 absScale(const Vec3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// Where the collider's shape sits in the world: its centre offset scaled and turned with the
// object.
btTransform colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return toBt(t.transformPoint(c.center), t.rotation());
}

uint64_t relativeStamp(const Collider& c, const RigidBody* body) {
    // A collider on its body's own object never moves within it (the common case: a hurdle,
    // a rock), so there is no need to walk the object's ancestors twice a step to learn that.
    if (body && &body->object() == &c.object()) return 0;
    uint64_t s = c.transform().worldStamp();
    return body ? s - body->transform().worldStamp() : s;
}

const char* shapeName(Collider::Shape s) {
    switch (s) {
    case Collider::Shape::Box: return "box";
    case Collider::Shape::Sphere: return "sphere";
    case Collider::Shape::Capsule: return "capsule";
    case Collider::Shape::Cylinder: return "cylinder";
    }
    return "?";
}

// Bullet keeps pools of contact manifolds and pair algorithms, 4,096 of each by default, and
// writes through all of them when the world is made: megabytes of fresh pages for every world.
// A scene here keeps a few dozen pairs touching; past the pool Bullet takes new ones from the
// heap, so a bigger scene is only slower, never different.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace

btTransform RigidBody::Impl::frameOf(const RigidBody& rb) {
    const Transform& t = rb.transform();
    Quat q = t.rotation();
    return toBt(t.position() + q * rb.centerOfMass, q);
}

// ---- Impl -----------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner, Runtime& r)
        : self(owner), rt(r), config(poolSizes()), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet reads the rest time from a global of its own, the same for every world.
        ::gDeactivationTime = kRestTime;
        // Static and sleeping objects keep their boxes; we refresh the ones we move.
        world.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    PhysicsWorld& self;
    Runtime& rt;
    OverlapFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;

    std::vector<Collider*> colliders; // in the world, in the order they entered
    // The colliders each step looks at: those of bodies and static ones not settled yet, in
    // the order of `colliders`; remade after a collider is placed, taken out or settles.
    std::vector<Collider*> stepWatch;
    bool stepWatchStale = true;
    uint64_t seenMoves = 0; // Transform::watchedMoves() at the last look at every collider
    std::vector<RigidBody*> bodies;
    std::vector<StepListener*> listeners;
    ContactTracker contacts;
    std::vector<ContactTracker::Report> reports;
    RayCorridors groundRays;
    int steps = 0;
    uint64_t generation = 0; // grows when a scene goes, so a delivery in progress stops

    // ---- placing colliders ------------------------------------------------------------------

    RigidBody* nearestBody(const Collider& c) const {
        for (SceneObject* o = &c.object(); o; o = o->parent())
            if (RigidBody* rb = o->getComponent<RigidBody>(); rb && implOf(*rb).world == &self) return rb;
        return nullptr;
    }

    float checkedSize(Collider& c, float v, const char* axis) {
        if (std::isfinite(v) && v >= kMinSize) return v;
        if (!implOf(c).sizeWarned) {
            implOf(c).sizeWarned = true;
            rt.log().warning("Collider on '" + c.object().path() + "': size " + axis + " of the " +
                             shapeName(c.shape) + " must be at least " + std::to_string(kMinSize) + " (got " +
                             std::to_string(v) + "); using " + std::to_string(kMinSize));
        }
        return kMinSize;
    }

    std::unique_ptr<btCollisionShape> makeShape(Collider& c, const Vec3& scale) {
        Vec3 s = absScale(scale);
        switch (c.shape) {
        case Collider::Shape::Box: {
            btVector3 half(checkedSize(c, c.size.x * s.x, "x") / 2, checkedSize(c, c.size.y * s.y, "y") / 2,
                           checkedSize(c, c.size.z * s.z, "z") / 2);
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet keeps its margin inside the box; a thin box needs a thinner margin.
            box->setMargin(std::min(btScalar(0.04), half.minAxis() == 0 ? half.x() : half[half.minAxis()] * btScalar(0.2)));
            return box;
        }
        case Collider::Shape::Sphere:
            return std::make_unique<btSphereShape>(checkedSize(c, c.size.x * std::max({s.x, s.y, s.z}), "x") / 2);
        case Collider::Shape::Capsule: {
            float r = checkedSize(c, c.size.x * std::max(s.x, s.z), "x") / 2;
            float h = checkedSize(c, c.size.y * s.y, "y");
            return std::make_unique<btCapsuleShape>(r, std::max(0.f, h - 2 * r));
        }
        case Collider::Shape::Cylinder: {
            float r = checkedSize(c, c.size.x * std::max(s.x, s.z), "x") / 2;
            float h = checkedSize(c, c.size.y * s.y, "y");
            return std::make_unique<btCylinderShape>(btVector3(r, h / 2, r));
        }
        }
        return nullptr;
    }

    bool placed(const Collider& c) const { return implOf(c).shape != nullptr; }

    void place(Collider& c) {
        Collider::Impl& ci = implOf(c);
        Vec3 scale = c.transform().lossyScale();
        ci.built = c.def();
        ci.builtScale = scale;
        const ColliderDef def = sanitised(c.def());
        ci.shape = makeShape(c, scale);
        ci.shape->setUserPointer(&c);
        RigidBody* rb = nearestBody(c);
        ci.body = rb;
        ci.bodyObject = rb ? &rb->object() : nullptr;
        ci.info = ProxyInfo{&c, rb, c.isTrigger, false};
        ci.stamp = relativeStamp(c, rb);
        ci.settled = false;
        stepWatchStale = true;
        btTransform pose = colliderPose(c);

        if (rb) {
            RigidBody::Impl& bi = implOf(*rb);
            ci.local = RigidBody::Impl::frameOf(*rb).inverse() * pose;
            if (!c.isTrigger) {
                bi.compound->addChildShape(ci.local, ci.shape.get());
                bi.dirty = true;
                return;
            }
            bi.triggers.push_back(&c);
        }
        ci.object = std::make_unique<btCollisionObject>();
        ci.object->setCollisionShape(ci.shape.get());
        ci.object->setUserPointer(&ci.info);
        ci.object->setWorldTransform(pose);
        ci.object->setInterpolationWorldTransform(pose);
        ci.object->setFriction(def.friction);
        ci.object->setRestitution(def.restitution);
        int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (rb) {
            // Moves with its body every step, so Bullet must refresh its box every step.
            ci.object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            ci.object->setActivationState(DISABLE_DEACTIVATION);
        } else {
            ci.object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            ci.object->setActivationState(ISLAND_SLEEPING);
        }
        world.addCollisionObject(ci.object.get());
        if (!rb) wakeAround(*ci.object);
    }

    void unplace(Collider& c) {
        Collider::Impl& ci = implOf(c);
        if (!placed(c)) return;
        if (ci.object) {
            if (!ci.body) wakeAround(*ci.object);
            world.removeCollisionObject(ci.object.get());
            ci.object.reset();
            if (ci.body) std::erase(implOf(*ci.body).triggers, &c);
        } else if (ci.body) {
            RigidBody::Impl& bi = implOf(*ci.body);
            bi.compound->removeChildShape(ci.shape.get());
            bi.dirty = true;
        }
        ci.shape.reset();
        ci.body = nullptr;
        stepWatchStale = true;
    }

    void replace(Collider& c) {
        unplace(c);
        place(c);
    }

    // Colliders in the body's part of the hierarchy whose nearest body has changed.
    void rehomeSubtree(SceneObject& o) {
        for (Collider* c : o.getComponents<Collider>())
            if (implOf(*c).world == &self && (!placed(*c) || implOf(*c).body != nearestBody(*c))) {
                unplace(*c);
                if (c->object().activeInHierarchy()) place(*c);
            }
        for (size_t i = 0; i < o.childCount(); ++i) rehomeSubtree(o.child(i));
    }

    // ---- waking -----------------------------------------------------------------------------

    // Bullet wakes a sleeping body when an awake dynamic body shares its island (their boxes
    // overlap) or a kinematic one touches it; what it does not see is the world changing
    // around it: a static collider placed, moved or taken away, a body taken away or moved
    // from under it. Those wake every sleeping body whose box meets the box of the change.
    void wakeAround(const btVector3& min, const btVector3& max) {
        for (RigidBody* rb : bodies) {
            btRigidBody& b = *implOf(*rb).body;
            if (b.getActivationState() != ISLAND_SLEEPING || !b.getBroadphaseHandle()) continue;
            const btBroadphaseProxy& p = *b.getBroadphaseHandle();
            if (TestAabbAgainstAabb2(min, max, p.m_aabbMin, p.m_aabbMax)) b.activate(true);
        }
    }

    void wakeAround(const btCollisionObject& o) {
        if (const btBroadphaseProxy* p = o.getBroadphaseHandle()) wakeAround(p->m_aabbMin, p->m_aabbMax);
    }

    // A body that game code put somewhere else (its box is still the one of the last step).
    void wakeMoved(btRigidBody& b) {
        wakeAround(b);
        b.activate(true);
    }

    // ---- bodies -----------------------------------------------------------------------------

    void rebuild(RigidBody& rb) {
        RigidBody::Impl& bi = implOf(rb);
        btRigidBody& b = *bi.body;
        if (bi.inBullet) world.removeRigidBody(&b);

        btTransform frame = RigidBody::Impl::frameOf(rb);
        btTransform toLocal = frame.inverse();
        // Children keep their places relative to the object when the centre of mass moves.
        btCompoundShape& compound = *bi.compound;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            auto* c = static_cast<Collider*>(compound.getChildShape(i)->getUserPointer());
            implOf(*c).local = toLocal * colliderPose(*c);
            compound.updateChildTransform(i, implOf(*c).local, false);
        }
        for (Collider* c : bi.triggers) implOf(*c).local = toLocal * colliderPose(*c);
        int n = compound.getNumChildShapes();
        if (n) compound.recalculateLocalAabb();
        bi.info.placeholder = n == 0;
        b.setCollisionShape(n ? static_cast<btCollisionShape*>(&compound) : bi.placeholder.get());
        b.setWorldTransform(frame);
        b.setInterpolationWorldTransform(frame);

        std::vector<std::string> problems;
        const RigidBodyDef def = sanitised(rb.def(), &problems);
        if (!problems.empty() && !bi.massWarned) {
            bi.massWarned = true;
            for (const std::string& p : problems) rt.log().warning("RigidBody on '" + rb.object().path() + "': " + p);
        }
        bool kinematic = def.kinematic;
        float mass = def.mass;
        if (kinematic) {
            b.setMassProps(0, btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            b.getCollisionShape()->calculateLocalInertia(mass, inertia);
            b.setMassProps(mass, inertia);
        }
        int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        b.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);

        unsigned k = def.frozenAxes.bits;
        btVector3 lin(k & RigidBody::FreezePositionX ? 0 : 1, k & RigidBody::FreezePositionY ? 0 : 1,
                      k & RigidBody::FreezePositionZ ? 0 : 1);
        btVector3 ang(k & RigidBody::FreezeRotationX ? 0 : 1, k & RigidBody::FreezeRotationY ? 0 : 1,
                      k & RigidBody::FreezeRotationZ ? 0 : 1);
        b.setLinearFactor(lin);
        b.setAngularFactor(ang);
        // Bullet integrates the velocity it has; a frozen axis must not keep moving.
        b.setLinearVelocity(b.getLinearVelocity() * lin);
        b.setAngularVelocity(b.getAngularVelocity() * ang);
        b.updateInertiaTensor();

        // Drag d per second: the speed falls by exp(-d) each second.
        b.setDamping(1 - std::exp(-def.drag), 1 - std::exp(-def.angularDrag));
        b.setFlags(def.useGravity ? b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (n) {
            auto* first = static_cast<Collider*>(compound.getChildShape(0)->getUserPointer());
            const ColliderDef firstDef = sanitised(first->def());
            b.setFriction(firstDef.friction);
            b.setRestitution(firstDef.restitution);
        }

        world.addRigidBody(&b);
        if (!def.useGravity) b.setGravity(btVector3(0, 0, 0));
        // A (re)built body starts awake. Kinematic ones never sleep: they follow their
        // transforms every step and wake the bodies they touch.
        b.setSleepingThresholds(kSleepSpeed, kSleepSpin);
        b.forceActivationState(kinematic || bi.neverSleeps ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.setDeactivationTime(0);
        bi.inBullet = true;
        bi.dirty = false;
        bi.stamp = rb.transform().worldStamp();
        bi.built = rb.def();
    }

    void flush() {
        for (RigidBody* rb : bodies)
            if (implOf(*rb).dirty) rebuild(*rb);
    }

    // ---- one step ---------------------------------------------------------------------------

    // Scene values changed by game code since the last step (sizes set after adding a
    // collider, a collider moved or made a trigger, a new mass). Static colliders do not move:
    // past their first step they cost nothing here unless a watched transform has moved. Only
    // a step settles them (a ray cast between steps leaves their settings open until then).
    void detectChanges(bool settle) {
        for (RigidBody* rb : bodies) {
            RigidBody::Impl& bi = implOf(*rb);
            if (!(rb->def() == bi.built)) bi.dirty = true;
        }
        uint64_t moves = Transform::watchedMoves();
        if (moves != seenMoves) {
            seenMoves = moves;
            for (size_t i = 0; i < colliders.size(); ++i) detectChange(*colliders[i], settle);
            return;
        }
        if (stepWatchStale) {
            stepWatchStale = false;
            stepWatch.clear();
            for (Collider* c : colliders)
                if (!placed(*c) || implOf(*c).body || !implOf(*c).settled) stepWatch.push_back(c);
        }
        for (Collider* c : stepWatch) detectChange(*c, settle);
    }

    // A static collider leaves the per-step look; from now on it is looked at again when its
    // object or an ancestor moves. The watch starts here, not when the collider is placed: a
    // collider placed before its body woke up (listed first on the object) is a body's collider
    // by its first step, and a watch on it would make every move of that body look at every
    // collider in the world.
    void settleStatic(Collider& c) {
        implOf(c).settled = true;
        stepWatchStale = true;
        c.transform().watch();
    }

    void detectChange(Collider& c, bool settle) {
        Collider::Impl& ci = implOf(c);
        if (!placed(c)) return;
        if (settle && !ci.body && !ci.settled) settleStatic(c);
        if (!(c.def() == ci.built)) {
            replace(c);
            if (settle && !ci.body) settleStatic(c);
            return;
        }
        uint64_t stamp = relativeStamp(c, ci.body);
        if (stamp == ci.stamp) return;
        ci.stamp = stamp;
        if (!(c.transform().lossyScale() == ci.builtScale)) {
            replace(c);
            if (settle && !ci.body) settleStatic(c);
        } else if (!ci.body) {
            btTransform pose = colliderPose(c);
            wakeAround(*ci.object);
            ci.object->setWorldTransform(pose);
            ci.object->setInterpolationWorldTransform(pose);
            world.updateSingleAabb(ci.object.get());
            wakeAround(*ci.object);
        } else {
            // Moved within its body: a new place in the compound (or beside the body).
            ci.local = RigidBody::Impl::frameOf(*ci.body).inverse() * colliderPose(c);
            if (!ci.object) implOf(*ci.body).dirty = true;
        }
    }

    // Transforms moved by game code teleport their bodies; kinematic bodies follow theirs.
    void pullPoses(double dt) {
        for (RigidBody* rb : bodies) {
            RigidBody::Impl& bi = implOf(*rb);
            btRigidBody& b = *bi.body;
            uint64_t stamp = rb->transform().worldStamp();
            btVector3 before = b.getWorldTransform().getOrigin();
            bi.preLinear = bi.built.kinematic ? btVector3(0, 0, 0) : b.getLinearVelocity();
            if (stamp != bi.stamp) {
                bi.stamp = stamp;
                btTransform target = RigidBody::Impl::frameOf(*rb);
                btVector3 move = target.getOrigin() - before;
                b.setWorldTransform(target);
                if (!bi.built.kinematic || move.length() > kTeleportSpeed * dt) {
                    b.setInterpolationWorldTransform(target);
                    wakeMoved(b);
                } else {
                    bi.preLinear = move / btScalar(dt);
                }
            }
            bi.preAngular = b.getAngularVelocity();
            bi.preCentre = b.getCenterOfMassPosition();
            for (Collider* c : bi.triggers) implOf(*c).object->setWorldTransform(b.getWorldTransform() * implOf(*c).local);
        }
    }

    void pushPoses() {
        for (RigidBody* rb : bodies) {
            RigidBody::Impl& bi = implOf(*rb);
            btRigidBody& b = *bi.body;
            if (bi.built.kinematic || !b.isActive()) continue; // a sleeping body has not moved
            const btTransform& t = b.getWorldTransform();
            Quat q = fromBt(t.getRotation());
            rb->transform().setPositionAndRotation(fromBt(t.getOrigin()) - q * bi.built.centerOfMass, q);
            bi.stamp = rb->transform().worldStamp();
        }
    }

    // ---- reports ----------------------------------------------------------------------------

    static Collider* colliderOf(const ProxyInfo* info, const btCollisionObject* o, int childIndex) {
        if (info->collider) return info->collider;
        if (!info->body || info->placeholder) return nullptr;
        const btCompoundShape& compound = *implOf(*info->body).compound;
        int n = compound.getNumChildShapes();
        if (childIndex >= 0 && childIndex < n) return static_cast<Collider*>(compound.getChildShape(childIndex)->getUserPointer());
        return n == 1 ? static_cast<Collider*>(compound.getChildShape(0)->getUserPointer()) : nullptr;
    }

    // The velocity a point of the body had when the step began.
    static btVector3 velocityAt(const ProxyInfo* info, const btVector3& p) {
        if (!info->body) return btVector3(0, 0, 0);
        const RigidBody::Impl& bi = implOf(*info->body);
        return bi.preLinear + bi.preAngular.cross(p - bi.preCentre);
    }

    // The one collider every point of an object's side stands for, if there is one: a
    // stand-alone object's, or the only child of a body's compound.
    static Collider* soleCollider(const ProxyInfo* info) {
        if (info->collider) return info->collider;
        if (!info->body || info->placeholder) return nullptr;
        const btCompoundShape& compound = *implOf(*info->body).compound;
        return compound.getNumChildShapes() == 1 ? static_cast<Collider*>(compound.getChildShape(0)->getUserPointer())
                                                 : nullptr;
    }

    void scanContacts() {
        contacts.beginStep();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0) continue;
            const ProxyInfo* a = proxyInfo(m->getBody0());
            const ProxyInfo* b = proxyInfo(m->getBody1());
            if (!a || !b) continue;
            // Most manifolds are one collider against one (a hurdle on the ground, asleep or
            // not): every point names the same pair, so the pair is the first point's that may
            // start or keep it, exactly as the walk below finds it.
            Collider* sa = soleCollider(a);
            Collider* sb = soleCollider(b);
            if (sa && sb) {
                if (sa == sb) continue;
                bool trigger = implOf(*sa).built.isTrigger || implOf(*sb).built.isTrigger;
                uint32_t ia = implOf(*sa).id, ib = implOf(*sb).id;
                int p = 0;
                if (m->getContactPoint(0).getDistance() > kNewContactDistance && !contacts.touchedLastStep(ia, ib, trigger))
                    while (++p < points && m->getContactPoint(p).getDistance() > kNewContactDistance) {}
                if (p == points) continue;
                btVector3 at = m->getContactPoint(p).getPositionWorldOnB();
                contacts.add(sa, sb, ia, ib, trigger, fromBt(at), fromBt(velocityAt(b, at) - velocityAt(a, at)));
                continue;
            }
            Collider* lastA = nullptr;
            Collider* lastB = nullptr;
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                Collider* ca = colliderOf(a, m->getBody0(), pt.m_index0);
                Collider* cb = colliderOf(b, m->getBody1(), pt.m_index1);
                if (!ca || !cb || ca == cb || (ca == lastA && cb == lastB)) continue;
                bool trigger = implOf(*ca).built.isTrigger || implOf(*cb).built.isTrigger;
                uint32_t ia = implOf(*ca).id, ib = implOf(*cb).id;
                if (pt.getDistance() > kNewContactDistance && !contacts.touchedLastStep(ia, ib, trigger)) continue;
                btVector3 at = pt.getPositionWorldOnB();
                contacts.add(ca, cb, ia, ib, trigger, fromBt(at), fromBt(velocityAt(b, at) - velocityAt(a, at)));
                lastA = ca;
                lastB = cb;
            }
        }
        contacts.endStep(reports, [this](const ContactPair& p) { return stillTouching(*p.a, *p.b); });
    }

    // Where a collider's shape is now and how it is filtered, if it is in the world.
    const ProxyInfo* placement(const Collider& c, btTransform& pose) const {
        const Collider::Impl& ci = implOf(c);
        if (ci.world != &self || !ci.shape) return nullptr;
        if (ci.object) {
            pose = ci.object->getWorldTransform();
            return &ci.info;
        }
        if (!ci.body || !implOf(*ci.body).inBullet) return nullptr;
        pose = implOf(*ci.body).body->getWorldTransform() * ci.local;
        return &implOf(*ci.body).info;
    }

    bool stillTouching(const Collider& a, const Collider& b) const {
        btTransform ta, tb;
        const ProxyInfo* ia = placement(a, ta);
        const ProxyInfo* ib = placement(b, tb);
        if (!ia || !ib || !canMeet(*ia, *ib)) return false;
        auto* sa = static_cast<const btConvexShape*>(implOf(a).shape.get());
        auto* sb = static_cast<const btConvexShape*>(implOf(b).shape.get());
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver depth;
        btGjkPairDetector gjk(sa, sb, &simplex, &depth);
        btGjkPairDetector::ClosestPointInput in;
        in.m_transformA = ta;
        in.m_transformB = tb;
        btPointCollector out;
        gjk.getClosestPoints(in, out, nullptr);
        return out.m_hasResult && out.m_distance < kKeepDistance;
    }

    static void callOn(SceneObject& o, ContactTracker::Event e, const Contact& c) {
        for (size_t i = 0; i < o.componentCount(); ++i) {
            Component& comp = o.component(i);
            if (!comp.running()) continue;
            switch (e) {
            case ContactTracker::Event::Entered: comp.triggerEntered(c); break;
            case ContactTracker::Event::Stayed: comp.triggerStayed(c); break;
            case ContactTracker::Event::Left: comp.triggerLeft(c); break;
            case ContactTracker::Event::Began: comp.collisionBegan(c); break;
            case ContactTracker::Event::Ended: comp.collisionEnded(c); break;
            }
        }
    }

    static void deliverSide(Collider& own, Collider& other, ContactTracker::Event e, const Vec3& point,
                            const Vec3& otherVelocity) {
        Contact c;
        c.other = &other.object();
        c.otherCollider = &other;
        c.ownCollider = &own;
        c.point = point;
        c.relativeVelocity = otherVelocity;
        SceneObject& o = own.object();
        callOn(o, e, c);
        SceneObject* bodyObject = implOf(own).bodyObject;
        if (bodyObject && bodyObject != &o && own.alive()) callOn(*bodyObject, e, c);
    }

    void deliver() {
        uint64_t gen = generation;
        for (size_t i = 0; i < reports.size() && gen == generation; ++i) {
            const ContactPair& p = *reports[i].pair;
            ContactTracker::Event e = reports[i].event;
            // A collider that an earlier report of this step took out of the world (a volume
            // switched off on entry) gets no further entries or stays from the step.
            auto stillTouching = [&] {
                bool ending = e == ContactTracker::Event::Left || e == ContactTracker::Event::Ended;
                return p.lifeA->alive && p.lifeB->alive && (ending || (implOf(*p.a).world && implOf(*p.b).world));
            };
            if (stillTouching()) deliverSide(*p.a, *p.b, e, p.point, p.velocityOfBRelativeToA);
            if (gen == generation && stillTouching()) deliverSide(*p.b, *p.a, e, p.point, -p.velocityOfBRelativeToA);
        }
        if (gen == generation) reports.clear();
    }
};

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& rt) : impl_(std::make_unique<Impl>(*this, rt)) {}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave with their scene first; anything left is let go here.
    auto colliders = impl_->colliders;
    for (Collider* c : colliders) leaveWorld(*this, *c);
    auto bodies = impl_->bodies;
    for (RigidBody* b : bodies) leaveWorld(*this, *b);
}

void PhysicsWorld::fixedStep(double dt) {
    Impl& w = *impl_;
    w.detectChanges(true);
    w.flush();
    w.pullPoses(dt);
    for (size_t i = 0; i < w.listeners.size(); ++i) w.listeners[i]->prePhysicsStep(dt);
    w.world.stepSimulation(btScalar(dt), 0);
    w.pushPoses();
    ++w.steps;
    w.scanContacts();
    w.deliver();
}

void PhysicsWorld::sceneUnloaded() {
    impl_->contacts.clear();
    impl_->reports.clear();
    ++impl_->generation;
}

Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->world.setGravity(toBt(g));
    for (RigidBody* rb : impl_->bodies) {
        if (!rb->useGravity) continue;
        implOf(*rb).body->setGravity(toBt(g));
        implOf(*rb).body->activate(true);
    }
}

bool PhysicsWorld::raycast(const Vec3& from, const Vec3& direction, float maxDistance, RaycastHit& hit) const {
    // The world as game code has set it up so far, even before the first step.
    impl_->detectChanges(false);
    impl_->flush();
    Vec3 dir = direction.normalized();
    if (dir.lengthSquared() == 0 || !(maxDistance > 0) || !std::isfinite(maxDistance)) return false;

    struct Callback : ExactRayCallback {
        using ExactRayCallback::ExactRayCallback;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const ProxyInfo* info = proxyInfo(o);
            return ExactRayCallback::needsCollision(proxy) && o->hasContactResponse() && !(info && info->placeholder);
        }
    };
    btVector3 a = toBt(from), b = toBt(from + dir * maxDistance);
    Callback cb(a, b);
    rayTestExact(impl_->world, a, b, cb);
    if (!cb.hasHit()) return false;
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * maxDistance;
    const ProxyInfo* info = proxyInfo(cb.m_collisionObject);
    hit.collider = info ? Impl::colliderOf(info, cb.m_collisionObject, cb.childIndex) : nullptr;
    return true;
}

int PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::addStepListener(StepListener& l) {
    if (std::find(impl_->listeners.begin(), impl_->listeners.end(), &l) == impl_->listeners.end())
        impl_->listeners.push_back(&l);
}

void PhysicsWorld::removeStepListener(StepListener& l) { std::erase(impl_->listeners, &l); }

// ---- the components' entry points ----------------------------------------------------------

void enterWorld(PhysicsWorld& w, Collider& c) {
    Collider::Impl& ci = implOf(c);
    if (ci.world == &w) return;
    PhysicsWorld::Impl& wi = PhysicsInternal::of(w);
    ci.world = &w;
    wi.colliders.push_back(&c);
    wi.stepWatchStale = true;
    wi.place(c);
}

void leaveWorld(PhysicsWorld& w, Collider& c) {
    Collider::Impl& ci = implOf(c);
    if (ci.world != &w) return;
    PhysicsWorld::Impl& wi = PhysicsInternal::of(w);
    wi.unplace(c);
    std::erase(wi.colliders, &c);
    wi.stepWatchStale = true;
    ci.world = nullptr;
}

void enterWorld(PhysicsWorld& w, RigidBody& rb) {
    RigidBody::Impl& bi = implOf(rb);
    if (bi.world == &w) return;
    PhysicsWorld::Impl& wi = PhysicsInternal::of(w);
    bi.world = &w;
    bi.dirty = true;
    bi.info = ProxyInfo{nullptr, &rb, false, false};
    bi.body->setLinearVelocity(btVector3(0, 0, 0));
    bi.body->setAngularVelocity(btVector3(0, 0, 0));
    wi.bodies.push_back(&rb);
    wi.rehomeSubtree(rb.object());
    wi.rebuild(rb);
}

void leaveWorld(PhysicsWorld& w, RigidBody& rb) {
    RigidBody::Impl& bi = implOf(rb);
    if (bi.world != &w) return;
    PhysicsWorld::Impl& wi = PhysicsInternal::of(w);
    std::erase(wi.bodies, &rb);
    if (bi.inBullet) {
        wi.wakeAround(*bi.body); // what rested on it or against it
        wi.world.removeRigidBody(bi.body.get());
        bi.inBullet = false;
    }
    bi.world = nullptr;
    // Its colliders go static or to a body further up, unless they are leaving too.
    for (Collider* c : std::vector<Collider*>(wi.colliders))
        if (implOf(*c).body == &rb) {
            wi.unplace(*c);
            if (c->object().activeInHierarchy()) wi.place(*c);
        }
}

void flushWorld(PhysicsWorld& w) { PhysicsInternal::of(w).flush(); }

void wakeMoved(PhysicsWorld& w, RigidBody& rb) { PhysicsInternal::of(w).wakeMoved(*implOf(rb).body); }

DynamicsWorld& bulletWorld(PhysicsWorld& w) { return PhysicsInternal::of(w).world; }

RayCorridors& groundRayCorridors(PhysicsWorld& w) { return PhysicsInternal::of(w).groundRays; }

} // namespace rt
