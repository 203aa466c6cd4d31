#include "platform/physics/internal/DynamicsWorld.h"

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
