#include "platform/physics/internal/DynamicsWorld.h"

#include <cassert>
#include <cstdint>
#include <cstring>

namespace rt {

namespace {

// Every lane zero, sign bits included (the damping leaves such a velocity exactly as it is).
bool allZero(const btVector3& v) {
    uint32_t lanes[4];
    static_assert(sizeof lanes == sizeof v);
    std::memcpy(lanes, &v, sizeof lanes);
    return (lanes[0] | lanes[1] | lanes[2] | lanes[3]) == 0;
}

bool sameBits(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof(btTransform)) == 0; }

} // namespace

// ---- objects coming and going ---------------------------------------------------------------

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    listsStale_ = true;
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    listsStale_ = true;
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    listsStale_ = true;
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    listsStale_ = true;
}

// Bullet's own removeRigidBody takes the body out of its array without a virtual call.
void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    listsStale_ = true;
}

void DynamicsWorld::makeLists() {
    refreshed_.clear();
    kinematic_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!o->isStaticObject() || o->isActive()) refreshed_.push_back(o);
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->isKinematicObject()) kinematic_.push_back(body);
    }
    listsStale_ = false;
    ++listsMade_;
}

// What the lists rely on, looked at over every object (debug builds only): an object left out
// of the refresh is still asleep, a body left out of the kinematic ones is still not kinematic.
void DynamicsWorld::checkLists() const {
#ifndef NDEBUG
    size_t r = 0, k = 0;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btCollisionObject* o = m_collisionObjects[i];
        if (r < refreshed_.size() && refreshed_[r] == o)
            ++r;
        else
            assert(!o->isActive() && "a static object left out of the box refresh was woken in the world");
        const btRigidBody* body = btRigidBody::upcast(o);
        if (k < kinematic_.size() && kinematic_[k] == body)
            ++k;
        else
            assert(!(body && body->isKinematicObject()) && "a body turned kinematic in the world");
    }
    assert(r == refreshed_.size() && k == kinematic_.size());
#endif
}

// Bullet's loop (btCollisionWorld::updateAabbs) over the objects that can be active.
void DynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    if (listsStale_) makeLists();
    checkLists();
    for (btCollisionObject* o : refreshed_)
        if (o->isActive()) updateSingleAabb(o);
}

// Bullet's loop (btDiscreteDynamicsWorld::saveKinematicState) over the kinematic bodies.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    if (listsStale_) makeLists();
    checkLists();
    for (btRigidBody* body : kinematic_)
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
}

// ---- one step -------------------------------------------------------------------------------

// Bullet's pass (btDiscreteDynamicsWorld::createPredictiveContacts): every body's hit fraction
// back to one, and a sweep for each awake dynamic body with a continuous-collision threshold.
// Bullet predicts the pose of every awake dynamic body before it looks at the threshold; the
// prediction changes nothing, so a body without one is not predicted.
void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    bool continuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.f);
        if (continuous && body->getCcdSquareMotionThreshold() != 0 && body->isActive() && !body->isStaticOrKinematicObject())
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
    }
}

void DynamicsWorld::internalSingleStepSimulation(btScalar timeStep) {
    ++stepsBegun_;
    btDiscreteDynamicsWorld::internalSingleStepSimulation(timeStep);
}

// Bullet's loop (btDiscreteDynamicsWorld::predictUnconstraintMotion), with the still bodies whose
// state it would not change left out.
void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    int n = m_nonStaticRigidBodies.size();
    if (still_.size() < size_t(n)) still_.resize(size_t(n));
    lastStill_ = 0;
    for (int i = 0; i < n; ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        Still& s = still_[size_t(i)];
        bool zero = allZero(body->getLinearVelocity()) && allZero(body->getAngularVelocity());
        if (zero && s.body == body && sameBits(body->getWorldTransform(), s.pose) &&
            sameBits(body->getInterpolationWorldTransform(), s.predicted)) {
            ++lastStill_;
            continue;
        }
        // Don't integrate or update velocities here: the constraint solver does that.
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        if (zero) {
            s.body = body;
            s.pose = body->getWorldTransform();
            s.predicted = body->getInterpolationWorldTransform();
        } else {
            s.body = nullptr;
        }
    }
}

} // namespace rt
