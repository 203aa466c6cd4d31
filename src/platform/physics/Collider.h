#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

namespace rt {

template <class T> class TypeBuilder;
class RigidBody;
class PhysicsWorld;

// A collision shape on its object, solid or a trigger volume. A collider belongs to the
// nearest rigid body on its object or up its parent chain (several colliders of one body form
// a compound); without one it is static. Running colliders are in the physics world; a
// deactivated object's colliders leave it.
//
// Sizes: box = full extents; sphere = diameter in size.x; capsule and cylinder = diameter in
// size.x and full height in size.y, along the local Y axis. All scaled by the object's scale.
// A size below 1 cm is reported in the log and raised to 1 cm. A body takes its friction and
// restitution from its first solid collider. Changes made by game code (size, shape, trigger
// switch, moving the object) apply from the next step.
class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule, Cylinder };

    Shape shape = Shape::Box;
    Vec3 size = Vec3::one();
    Vec3 center;         // local offset
    bool isTrigger = false;
    float friction = 0.6f;
    float restitution = 0;

    Collider();
    ~Collider() override;

    RigidBody* attachedBody() const;

    void enabled() override;
    void disabled() override;
    static void describe(TypeBuilder<Collider>& t);

    struct Impl; // inside the physics module

private:
    friend class PhysicsInternal;
    std::unique_ptr<Impl> impl_;
};

} // namespace rt
