/*
 * Moves a collider in and out of the physics world as its component is enabled, disabled or
 * destroyed, and lists the fields a scene can set.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Runtime.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

namespace {
// Counts up without reusing the ids of destroyed colliders until it wraps; the contact scan
// identifies touching pairs by these ids.
uint32_t nextColliderId = 1;
} // namespace

Collider::Collider() : impl_(std::make_unique<Impl>()) { impl_->id = nextColliderId++; }

Collider::~Collider() {
    // Leaving clears `world`, so a collider that was disabled first does not leave twice.
    if (impl_->world) leaveWorld(*impl_->world, *this);
}

RigidBody* Collider::attachedBody() const { return impl_->body; }

void Collider::enabled() { enterWorld(runtime().system<PhysicsWorld>(), *this); }

void Collider::disabled() {
    if (impl_->world) leaveWorld(*impl_->world, *this);
}

void Collider::describe(TypeBuilder<Collider>& t) {
    t.choice("shape", &ColliderDef::shape,
             {{"box", Shape::Box}, {"sphere", Shape::Sphere}, {"capsule", Shape::Capsule}, {"cylinder", Shape::Cylinder}});
    t.field("size", &ColliderDef::size);
    t.field("center", &ColliderDef::center);
    t.field("isTrigger", &ColliderDef::isTrigger);
    t.field("friction", &ColliderDef::friction);
    t.field("restitution", &ColliderDef::restitution);
}

} // namespace rt
