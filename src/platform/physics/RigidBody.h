#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace rt {

template <class T> class TypeBuilder;

// The frozen axes of a body, a set of RigidBody::Constraint bits (a list of names in a scene
// file, for example ["freezePositionX", "freezeRotation"]).
struct BodyConstraints {
    unsigned bits = 0;
};

// A body moved by the physics world (or, when kinematic, held where the game puts it and
// pushing what it meets). The object's transform follows the body after each step; moving
// the transform from game code teleports the body. Its colliders are the Collider components
// on its object and below it that have no nearer body. Position and rotation constraints act
// along the world axes. A body that leaves the world (its object deactivated) comes back at
// rest.
class RigidBody : public Component {
public:
    enum Constraint : unsigned {
        None = 0,
        FreezePositionX = 1, FreezePositionY = 2, FreezePositionZ = 4,
        FreezeRotationX = 8, FreezeRotationY = 16, FreezeRotationZ = 32,
        FreezePosition = 7, FreezeRotation = 56, FreezeAll = 63,
    };

    RigidBody();
    ~RigidBody() override;

    // Scene values (a change made by game code applies from the next step).
    float mass = 1;        // kg, above 0
    bool useGravity = true;
    float drag = 0;        // per second: the speed falls by a factor exp(-drag) each second
    float angularDrag = 0.05f;
    Vec3 centerOfMass;     // metres along the object's axes from its origin

    // In the physics world: the component runs (its object is active).
    bool inWorld() const;

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    unsigned constraints() const { return constraints_.bits; }
    void setConstraints(unsigned c);
    // All three rotation axes frozen or free, position constraints unchanged.
    void setFreezeRotation(bool on);
    bool freezeRotation() const { return (constraints_.bits & FreezeRotation) == FreezeRotation; }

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

    void enabled() override;
    void disabled() override;
    static void describe(TypeBuilder<RigidBody>& t);

    struct Impl; // inside the physics module

private:
    friend class PhysicsInternal;
    bool kinematic_ = false;
    BodyConstraints constraints_;
    std::unique_ptr<Impl> impl_;
};

} // namespace rt
