#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"
#include "platform/physics/ColliderDef.h"
#include "platform/physics/Fwd.h"
#include "platform/scene/Fwd.h"

namespace rt {

// A collision shape on its object, solid or a trigger volume, with its settings (ColliderDef)
// as its own fields. A collider belongs to the nearest rigid body on its object or up its
// parent chain (several colliders of one body form a compound); without one it is static.
// Running colliders are in the physics world; a deactivated object's colliders leave it.
//
// A body takes its friction and restitution from its first solid collider. Changes made by
// game code (size, shape, trigger switch, moving the object) apply from the next step. A static
// collider (no body) costs nothing per step once it has been through one: past that step its
// settings are read again when its object or an ancestor moves or it is enabled again.
class Collider : public Component, public ColliderDef {
public:
    Collider();
    ~Collider() override;

    ColliderDef& def() { return *this; }
    const ColliderDef& def() const { return *this; }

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
