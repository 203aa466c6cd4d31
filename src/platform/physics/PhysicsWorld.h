#pragma once
#include <memory>

#include "platform/core/Fwd.h"
#include "platform/core/System.h"
#include "platform/core/Vec3.h"
#include "platform/physics/Fwd.h"

namespace rt {

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

// The Bullet world of the runtime (a System: runtime.system<PhysicsWorld>()). Each fixed step
// syncs moved transforms into bodies, steps Bullet, writes body poses back to their objects,
// then reports trigger entered / stayed in / left and collision began / ended, per collider
// pair, to the components of each collider's object and of its body's object.
//
// Rules the game can rely on:
// - A pair starts touching when the narrow phase finds a contact point within 5 mm, and
//   stays touching while it has points or its shapes are less than 2 cm apart, so resting
//   and pushing contacts do not flicker between began and ended.
// - Reports are delivered after the step, sorted by the colliders' creation order, first to
//   the lower collider's side. Only running components receive them.
// - A collider whose object is deactivated leaves the world at once; the other side gets its
//   "left" / "ended" after the next step. A destroyed collider's pairs end silently (there is
//   no object left to name).
// - Solid pairs report when at least one side is a non-kinematic body; a trigger volume
//   reports any collider with a body (kinematic or not), never a static one.
// - Game code that moves a body's transform teleports the body (its velocity is kept). A
//   kinematic body follows its transform each step and pushes what it meets with the speed of
//   that motion, unless the move is faster than kTeleportSpeed, which counts as a teleport.
// - Sleeping: a dynamic body slower than 0.1 m/s and 0.1 rad/s for 0.5 s rests; when everything
//   its box meets rests too it sleeps (RigidBody::sleeping()): Bullet leaves it out of the
//   steps, its pose stays and its velocity reads zero. Its contacts keep their state (a
//   resting pair stays touching, a volume it sleeps in reports it staying). Kinematic bodies and
//   bodies a Bullet action pushes (BulletBridge::keepAwake, the vehicle's chassis) never sleep.
//   A sleeping body wakes, from the next step on, when
//     - game code moves its transform or teleports it;
//     - it is rebuilt: it re-enters the world (its object activated again), turns dynamic, or
//       its settings or its colliders change;
//     - it is pushed: a velocity, spin, impulse or force that is not zero;
//     - an awake dynamic body's box meets its box, or a kinematic body touches it;
//     - the world changes around it: a static collider or trigger volume whose box meets its
//       box is placed, moved, resized or taken away, or a body it rested on or against is
//       taken out of the world or moved by game code;
//     - the gravity changes (bodies that use gravity).
class PhysicsWorld : public System {
public:
    static constexpr float kTeleportSpeed = 50; // m/s

    // Work that must happen right before each Bullet step (a vehicle applying its forces).
    class StepListener {
    public:
        virtual ~StepListener() = default;
        virtual void prePhysicsStep(double dt) = 0;
    };

    explicit PhysicsWorld(Runtime& rt);
    ~PhysicsWorld() override;

    void fixedStep(double dt) override;
    void sceneUnloaded() override;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);
    // Nearest solid hit along the ray (trigger volumes ignored).
    bool raycast(const Vec3& from, const Vec3& direction, float maxDistance, RaycastHit& hit) const;
    int stepCount() const;

    void addStepListener(StepListener& l);
    void removeStepListener(StepListener& l);

    struct Impl; // inside the physics module

private:
    friend class PhysicsInternal;
    std::unique_ptr<Impl> impl_;
};

} // namespace rt
