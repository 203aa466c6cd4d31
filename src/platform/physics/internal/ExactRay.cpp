#include "platform/physics/internal/ExactRay.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {

namespace {

// The ray from -> to against a box in its own frame (slab test). A ray that starts inside hits
// at once, facing back along the ray.
bool rayBox(const btVector3& from, const btVector3& to, const btBoxShape& box, const btTransform& pose,
            btScalar& fraction, btVector3& normalWorld) {
    btTransform inv = pose.inverse();
    btVector3 o = inv * from;
    btVector3 d = inv.getBasis() * (to - from);
    btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = -std::numeric_limits<btScalar>::infinity(), exit = std::numeric_limits<btScalar>::infinity();
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
        btScalar s = -1; // entering through the negative face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = s;
        }
        exit = std::min(exit, t1);
    }
    if (exit < enter || exit < 0 || enter > 1) return false;
    if (enter < 0 || axis < 0) {
        fraction = 0;
        normalWorld = -(to - from).normalized();
        return true;
    }
    fraction = enter;
    btVector3 n(0, 0, 0);
    n[axis] = side;
    normalWorld = pose.getBasis() * n;
    return true;
}

class BroadphaseRay : public btBroadphaseRayCallback {
public:
    BroadphaseRay(const btVector3& from, const btVector3& to, ExactRayCallback& cb) : from_(from), to_(to), cb_(cb) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (cb_.m_closestHitFraction == 0) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!cb_.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->isCompound()) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                test(o, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i);
        } else {
            test(o, shape, o->getWorldTransform(), -1);
        }
        return true;
    }

private:
    void test(btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose, int child) {
        cb_.testedChild = child;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btScalar fraction;
            btVector3 normal;
            if (rayBox(from_, to_, *static_cast<const btBoxShape*>(shape), pose, fraction, normal) &&
                fraction <= cb_.m_closestHitFraction) {
                btCollisionWorld::LocalRayResult r(o, nullptr, normal, fraction);
                cb_.addSingleResult(r, true);
            }
        } else {
            btTransform a(btMatrix3x3::getIdentity(), from_), b(btMatrix3x3::getIdentity(), to_);
            btCollisionWorld::rayTestSingle(a, b, o, shape, pose, cb_);
        }
        cb_.testedChild = -1;
    }

    btVector3 from_, to_;
    ExactRayCallback& cb_;
};

} // namespace

btScalar ExactRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    childIndex = testedChild;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
}

void rayTestExact(const btCollisionWorld& world, const btVector3& from, const btVector3& to, ExactRayCallback& cb) {
    BroadphaseRay ray(from, to, cb);
    const_cast<btBroadphaseInterface*>(world.getBroadphase())->rayTest(from, to, ray, btVector3(0, 0, 0), btVector3(0, 0, 0));
}

} // namespace rt
