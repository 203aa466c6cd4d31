#include "platform/physics/internal/ExactRay.h"
//
//   rayBox          a ray against a box, exactly
//   BroadphaseRay   the leaves a ray reaches, tested as btCollisionWorld::rayTest tests them
//   walking         the broadphase's trees walked as Bullet walks them
//   corridors       the settled tree's part of the walk from a corridor's leaves
//   rayTestExact

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <vector>

#include "platform/physics/internal/RayCorridors.h"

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

    // The settled tree's part of the walk, from a corridor's leaves (every leaf of the tree the
    // ray can reach, and others) instead of the tree. The walk would hand the leaves the ray
    // reaches to process() in the tree's order, and each hit no farther than the nearest so far
    // replaces it: so the nearest hit of all wins, the last of a leaf's children if several are
    // as near, and the leaves' order matters only between two leaves equally near. Returns false,
    // having changed nothing, when it does matter or a leaf that could be hit is not made of
    // boxes (Bullet's cast of other shapes depends on the nearest hit so far): the tree must
    // be walked.
    bool nearestSettled(const std::vector<const btDbvtProxy*>& leaves) {
        const btScalar before = cb_.m_closestHitFraction;
        if (before == 0) return true; // process() takes no leaf after a hit at the start
        struct Nearest {
            const btDbvtProxy* leaf = nullptr;
            btCollisionObject* object = nullptr;
            int child = -1;
            btScalar fraction = 0;
            btVector3 normal{0, 0, 0};
            bool tied = false;
        } nearest;
        auto consider = [&](const btDbvtProxy* leaf, btCollisionObject* o, const btCollisionShape* shape,
                            const btTransform& pose, int child) {
            if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
            btScalar fraction;
            btVector3 normal;
            if (!rayBox(from_, to_, *static_cast<const btBoxShape*>(shape), pose, fraction, normal) || !(fraction <= before))
                return true;
            if (nearest.leaf && fraction > nearest.fraction) return true;
            if (nearest.leaf && fraction == nearest.fraction) {
                if (nearest.leaf != leaf) nearest.tied = true;
                else nearest.child = child, nearest.normal = normal; // the leaf's later child
                return true;
            }
            nearest = {leaf, o, child, fraction, normal, false};
            return true;
        };
        for (const btDbvtProxy* leaf : leaves) {
            if (!rayMeetsBox(leaf->leaf->volume)) continue;
            auto* o = static_cast<btCollisionObject*>(leaf->m_clientObject);
            if (!cb_.needsCollision(o->getBroadphaseHandle())) continue;
            const btCollisionShape* shape = o->getCollisionShape();
            if (shape->isCompound()) {
                auto* compound = static_cast<const btCompoundShape*>(shape);
                for (int i = 0; i < compound->getNumChildShapes(); ++i)
                    if (!consider(leaf, o, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i))
                        return false;
            } else if (!consider(leaf, o, shape, o->getWorldTransform(), -1)) {
                return false;
            }
        }
        if (!nearest.leaf) return true;
        if (nearest.tied) return false;
        cb_.testedChild = nearest.child;
        btCollisionWorld::LocalRayResult r(nearest.object, nullptr, nearest.normal, nearest.fraction);
        cb_.addSingleResult(r, true);
        cb_.testedChild = -1;
        return true;
    }

private:
    // The walk's test of a node's box (btRayAabb2, as walkTree takes it), with the ray's signs
    // looked at here: the same operations on the same numbers.
    bool rayMeetsBox(const btDbvtVolume& box) const {
        const btVector3& lo = box.Mins();
        const btVector3& hi = box.Maxs();
        const btVector3& inv = m_rayDirectionInverse;
        btScalar tmin = ((m_signs[0] ? hi : lo).x() - from_.x()) * inv.x();
        btScalar tmax = ((m_signs[0] ? lo : hi).x() - from_.x()) * inv.x();
        const btScalar tymin = ((m_signs[1] ? hi : lo).y() - from_.y()) * inv.y();
        const btScalar tymax = ((m_signs[1] ? lo : hi).y() - from_.y()) * inv.y();
        if (tmin > tymax || tymin > tmax) return false;
        if (tymin > tmin) tmin = tymin;
        if (tymax < tmax) tmax = tymax;
        const btScalar tzmin = ((m_signs[2] ? hi : lo).z() - from_.z()) * inv.z();
        const btScalar tzmax = ((m_signs[2] ? lo : hi).z() - from_.z()) * inv.z();
        if (tmin > tzmax || tzmin > tmax) return false;
        if (tzmin > tmin) tmin = tzmin;
        if (tzmax < tmax) tmax = tzmax;
        return tmin < m_lambda_max && tmax > btScalar(0);
    }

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

// The leaves a walk has reached, handed to the callback in the order they were reached.
class LeafList {
public:
    explicit LeafList(btBroadphaseRayCallback& cb) : cb_(cb) {}
    ~LeafList() { flush(); }
    void add(const btDbvtNode* leaf) {
        if (size_ == kCapacity) [[unlikely]]
            flush();
        leaves_[size_++] = leaf;
    }
    void flush() {
        for (size_t i = 0; i < size_; ++i) cb_.process(static_cast<const btBroadphaseProxy*>(leaves_[i]->data));
        size_ = 0;
    }

private:
    static constexpr size_t kCapacity = 32;
    btBroadphaseRayCallback& cb_;
    const btDbvtNode* leaves_[kCapacity];
    size_t size_ = 0;
};

// One of the broadphase's trees, walked as btDbvt::rayTestInternal walks it: depth first from a
// stack, a node's second child popped before its first, each node's box (its corners less the
// ray's zero-sized box, which leaves them as they are) put to the test of btRayAabb2, and the
// leaves it passes handed on in that order (the walk itself never depends on what the callback
// does with them: Bullet takes the ray's length once, before the walk). The library's loop picks
// each box's near and far corners by the ray's signs afresh at every node and spends some
// seventy instructions on it; here the signs are fixed for the whole walk. A wheel's ray meets
// twenty nodes or more, four rays a step.
template <unsigned SX, unsigned SY, unsigned SZ>
void walkTree(const btDbvtNode* root, const btVector3& rayFrom, const btVector3& rayInverse, btScalar lambdaMax,
              LeafList& reached) {
    const btScalar fx = rayFrom.x(), fy = rayFrom.y(), fz = rayFrom.z();
    const btScalar ix = rayInverse.x(), iy = rayInverse.y(), iz = rayInverse.z();
    constexpr size_t kInline = 64;
    const btDbvtNode* inlineStack[kInline];
    std::vector<const btDbvtNode*> bigStack; // a tree deeper than any of ours would need it
    const btDbvtNode** stack = inlineStack;
    size_t capacity = kInline, depth = 0;
    stack[depth++] = root;
    do {
        const btDbvtNode* node = stack[--depth];
        const btVector3& lo = node->volume.Mins();
        const btVector3& hi = node->volume.Maxs();
        // btRayAabb2, step by step, with bounds[sign] and bounds[1 - sign] chosen at compile time.
        btScalar tmin = ((SX ? hi : lo).x() - fx) * ix;
        btScalar tmax = ((SX ? lo : hi).x() - fx) * ix;
        const btScalar tymin = ((SY ? hi : lo).y() - fy) * iy;
        const btScalar tymax = ((SY ? lo : hi).y() - fy) * iy;
        if (tmin > tymax || tymin > tmax) continue;
        if (tymin > tmin) tmin = tymin;
        if (tymax < tmax) tmax = tymax;
        const btScalar tzmin = ((SZ ? hi : lo).z() - fz) * iz;
        const btScalar tzmax = ((SZ ? lo : hi).z() - fz) * iz;
        if (tmin > tzmax || tzmin > tmax) continue;
        if (tzmin > tmin) tmin = tzmin;
        if (tzmax < tmax) tmax = tzmax;
        if (!(tmin < lambdaMax && tmax > btScalar(0))) continue;
        if (node->isleaf()) {
            reached.add(node);
            continue;
        }
        if (depth + 2 > capacity) [[unlikely]] {
            bigStack.assign(stack, stack + depth);
            bigStack.resize(capacity * 2);
            stack = bigStack.data();
            capacity = bigStack.size();
        }
        stack[depth++] = node->childs[0];
        stack[depth++] = node->childs[1];
    } while (depth);
}

void walkTree(const btDbvtNode* root, const btVector3& from, btBroadphaseRayCallback& cb) {
    if (!root) return;
    const btVector3& inv = cb.m_rayDirectionInverse;
    btScalar l = cb.m_lambda_max;
    LeafList reached(cb);
    switch ((cb.m_signs[0] ? 1 : 0) | (cb.m_signs[1] ? 2 : 0) | (cb.m_signs[2] ? 4 : 0)) {
    case 0: return walkTree<0, 0, 0>(root, from, inv, l, reached);
    case 1: return walkTree<1, 0, 0>(root, from, inv, l, reached);
    case 2: return walkTree<0, 1, 0>(root, from, inv, l, reached);
    case 3: return walkTree<1, 1, 0>(root, from, inv, l, reached);
    case 4: return walkTree<0, 0, 1>(root, from, inv, l, reached);
    case 5: return walkTree<1, 0, 1>(root, from, inv, l, reached);
    case 6: return walkTree<0, 1, 1>(root, from, inv, l, reached);
    default: return walkTree<1, 1, 1>(root, from, inv, l, reached);
    }
}

} // namespace

void walkBroadphase(const btDbvtBroadphase& broadphase, const btVector3& from, btBroadphaseRayCallback& cb) {
    // The moving objects' tree first, then the settled ones', as btDbvtBroadphase::rayTest.
    walkTree(broadphase.m_sets[0].m_root, from, cb);
    walkTree(broadphase.m_sets[1].m_root, from, cb);
}

btScalar ExactRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    childIndex = testedChild;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
}

void rayTestExact(const btCollisionWorld& world, const btVector3& from, const btVector3& to, ExactRayCallback& cb,
                  RayCorridors* corridors, uint64_t steps) {
    BroadphaseRay ray(from, to, cb);
    const btBroadphaseInterface* broadphase = world.getBroadphase();
    if (typeid(*broadphase) == typeid(btDbvtBroadphase)) {
        const auto& dbvt = *static_cast<const btDbvtBroadphase*>(broadphase);
        if (!corridors) return walkBroadphase(dbvt, from, ray);
        // The moving objects' tree as ever, then the settled ones from the ray's corridor.
        walkTree(dbvt.m_sets[0].m_root, from, ray);
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        const std::vector<const btDbvtProxy*>* leaves = corridors->settledNear(dbvt, steps, lo, hi);
        if (!leaves || !ray.nearestSettled(*leaves)) walkTree(dbvt.m_sets[1].m_root, from, ray);
    } else
        const_cast<btBroadphaseInterface*>(broadphase)->rayTest(from, to, ray, btVector3(0, 0, 0), btVector3(0, 0, 0));
}

} // namespace rt
