#pragma once
#include <atomic>
#include <cstdint>

#include "platform/core/Fwd.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace rt {

// Position, rotation and scale of a scene object, relative to its parent; world values are
// derived on demand through the parent chain.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }
    Transform* parent() const;

    // Local values.
    const Vec3& localPosition() const { return localPos_; }
    const Quat& localRotation() const { return localRot_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRot_.toEuler(); }
    void setLocalPosition(const Vec3& p) { localPos_ = p; touch(); }
    void setLocalRotation(const Quat& q) { localRot_ = q.normalized(); touch(); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(Quat::fromEuler(degrees)); }
    void setLocalScale(const Vec3& s) { localScale_ = s; touch(); }

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    Vec3 lossyScale() const;
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    void setEulerAngles(const Vec3& degrees) { setRotation(Quat::fromEuler(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q) { setPosition(p); setRotation(q); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    // Turns the forward axis towards a world point, keeping world up as up.
    void lookAt(const Vec3& worldPoint);

    Vec3 transformPoint(const Vec3& local) const;        // local -> world
    Vec3 inverseTransformPoint(const Vec3& world) const; // world -> local

    // Grows whenever this transform or one of its ancestors changes, so a system that mirrors
    // the world pose (physics) can tell that game code moved the object.
    uint64_t worldStamp() const;

    // For a system that mirrors the pose of objects that hardly ever move (physics' static
    // colliders) and would rather not compare their stamps every step: after watch(), any change
    // of this transform or of an ancestor's adds to watchedMoves(), a count shared by every
    // watched transform, so one look tells whether any of them may have moved. The mark stays
    // for the transform's life: a stale mark costs an extra look, never a missed move.
    void watch();
    static uint64_t watchedMoves() { return watchedMoves_.load(std::memory_order_relaxed); }

private:
    void touch() {
        ++stamp_;
        if (watched_) watchedMoves_.fetch_add(1, std::memory_order_relaxed);
    }

    static inline std::atomic<uint64_t> watchedMoves_{0};

    SceneObject& owner_;
    Vec3 localPos_;
    Quat localRot_;
    Vec3 localScale_ = Vec3::one();
    uint64_t stamp_ = 0;
    bool watched_ = false; // this transform or a descendant is watched
};

} // namespace rt
