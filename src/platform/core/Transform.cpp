/*
 * Derives world values by recursing through the parent chain on each call; none is cached. The
 * world setters convert their argument into the parent's space and go through the local setters,
 * which bump the stamp that worldStamp sums. A root has no parent, so its local and world values
 * coincide.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

namespace rt {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPos_) : localPos_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRot_ : localRot_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale().scaled(localScale_) : localScale_;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return rotation() * local.scaled(lossyScale()) + position();
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    Vec3 s = lossyScale();
    // Undoes transformPoint in reverse order: translation, rotation, then scale. An axis with zero
    // scale can't be inverted and gives 0.
    Vec3 v = rotation().inverse() * (world - position());
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(const Quat& world) {
    const Transform* p = parent();
    setLocalRotation(p ? p->rotation().inverse() * world : world);
}

void Transform::lookAt(const Vec3& worldPoint) {
    Vec3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (dir.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, Vec3::up()));
}

void Transform::watch() {
    // Children are only ever made under a parent, never moved to another, so a watched
    // transform's ancestors are all watched already.
    for (Transform* t = this; t && !t->watched_; t = t->parent()) t->watched_ = true;
}

uint64_t Transform::worldStamp() const {
    uint64_t s = stamp_;
    // Stamps only grow, so a change at any level raises the sum: 3 + 4 becomes 8 whichever is
    // touched.
    for (const Transform* p = parent(); p; p = p->parent()) s += p->stamp_;
    return s;
}

} // namespace rt
