#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/physics/RigidBodyDef.h"
#include "platform/scene/Fwd.h"

namespace rt {

// A body moved by the physics world (or, when kinematic, held where the game puts it and
// pushing what it meets), with its settings (RigidBodyDef) as its own fields. The object's
// transform follows the body after each step; moving the transform from game code teleports
// the body. Its colliders are the Collider components on its object and below it that have no
// nearer body. A body that leaves the world (its object deactivated) comes back at rest.
// Settings that game code changes apply from the next step; setKinematic and setConstraints
// apply at once.
class RigidBody : public Component, public RigidBodyDef {
public:
    RigidBody();
    ~RigidBody() override;

    RigidBodyDef& def() { return *this; }
    const RigidBodyDef& def() const { return *this; }

    // In the physics world: the component runs (its object is active).
    bool inWorld() const;

    bool isKinematic() const { return kinematic; }
    void setKinematic(bool on);
    unsigned constraints() const { return frozenAxes.bits; }
    void setConstraints(unsigned c);
    // All three rotation axes frozen or free, position constraints unchanged.
    void setFreezeRotation(bool on);
    bool freezeRotation() const { return (frozenAxes.bits & FreezeRotation) == FreezeRotation; }

    // Velocities, impulses and forces act on a non-kinematic body in the world; frozen axes
    // ignore them. A kinematic body's velocity is that of the motion its transform makes.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const; // radians per second
    void setAngularVelocity(const Vec3& w);
    void addImpulse(const Vec3& impulse); // N s, at the centre of mass
    void addForce(const Vec3& force);     // N, for the next step
    // Puts the body at the pose at once (kinematic or not) and clears its motion.
    void teleport(const Vec3& position, const Quat& rotation);
    // At rest and left out of the steps until something wakes it (PhysicsWorld.h: sleeping).
    bool sleeping() const;

    void enabled() override;
    void disabled() override;
    static void describe(TypeBuilder<RigidBody>& t);

    struct Impl; // inside the physics module

private:
    friend class PhysicsInternal;
    std::unique_ptr<Impl> impl_;
};

} // namespace rt
