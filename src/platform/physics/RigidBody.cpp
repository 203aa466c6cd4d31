/*
 * Implements the body component as a thin layer over one Bullet body that it owns from
 * construction to destruction. Enabling and disabling move that body in and out of the physics
 * world, and the world pointer in the shared implementation state tells the setters whether there
 * is a world to update. Changes to velocity or force first flush pending world changes, then skip
 * kinematic bodies, then wake the body if the value is not zero. The file also reads constraint
 * names from JSON into axis bits and registers the settings as scene fields.
 */
#include "platform/physics/RigidBody.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

namespace {

// Built once, on first use. The combined names carry several bits, and the table's order is also
// the order in which the error message lists the names.
const std::vector<std::pair<std::string, unsigned>>& constraintNames() {
    static const std::vector<std::pair<std::string, unsigned>> names = {
        {"freezePositionX", RigidBody::FreezePositionX}, {"freezePositionY", RigidBody::FreezePositionY},
        {"freezePositionZ", RigidBody::FreezePositionZ}, {"freezeRotationX", RigidBody::FreezeRotationX},
        {"freezeRotationY", RigidBody::FreezeRotationY}, {"freezeRotationZ", RigidBody::FreezeRotationZ},
        {"freezePosition", RigidBody::FreezePosition},   {"freezeRotation", RigidBody::FreezeRotation},
        {"freezeAll", RigidBody::FreezeAll},
    };
    return names;
}

} // namespace

// A list of constraint names; the axes of all the names are frozen.
template <>
struct FieldCodec<BodyConstraints> {
    static const char* kind() { return "a list of constraint names (\"freezePositionX\" ... \"freezeAll\")"; }
    // Names combine by OR, so repeats and overlaps do no harm: ["freezePositionX",
    // "freezeRotation"] gives 1 | 56 = 57, and an empty list freezes nothing. Entries that are not
    // strings count as unknown names.
    static void read(BodyConstraints& out, const nlohmann::json& j, FieldResolver& r) {
        if (!j.is_array()) r.fail(std::string("expected ") + kind());
        unsigned bits = 0;
        for (const auto& e : j) {
            bool known = false;
            if (e.is_string())
                for (auto& [name, value] : constraintNames())
                    if (name == e.get<std::string>()) {
                        bits |= value;
                        known = true;
                    }
            if (!known) {
                std::string all;
                for (auto& n : constraintNames()) all += (all.empty() ? "\"" : ", \"") + n.first + "\"";
                r.fail("unknown constraint " + shownValue(e) + "; expected one of " + all);
            }
        }
        out.bits = bits;
    }
};

RigidBody::RigidBody() : impl_(std::make_unique<Impl>()) {
    // The Bullet body lives as long as the component, so whatever holds it (a raycast vehicle)
    // can rely on it across kinematic switches and shape changes.
    impl_->compound = std::make_unique<btCompoundShape>(false);
    impl_->placeholder = std::make_unique<btSphereShape>(kPlaceholderRadius);
    // The compound has no children yet, so the body starts on the placeholder shape. The null
    // motion state means poses are set on the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, impl_->placeholder.get());
    impl_->body = std::make_unique<btRigidBody>(info);
    // Leads from the Bullet object back to this component; the address stays valid because the
    // info lives in the heap-allocated Impl.
    impl_->body->setUserPointer(&impl_->info);
    impl_->info.body = this;
}

// A body still in the world must leave it before impl_ frees the Bullet body.
RigidBody::~RigidBody() {
    if (impl_->world) leaveWorld(*impl_->world, *this);
}

bool RigidBody::inWorld() const { return impl_->world != nullptr; }

void RigidBody::enabled() { enterWorld(runtime().system<PhysicsWorld>(), *this); }

void RigidBody::disabled() {
    if (impl_->world) leaveWorld(*impl_->world, *this);
}

void RigidBody::setKinematic(bool on) {
    if (kinematic == on) return;
    kinematic = on;
    if (!impl_->world) return;
    // Marked before the flush so that this flush picks up the change instead of the next step.
    impl_->dirty = true;
    flushWorld(*impl_->world);
}

void RigidBody::setConstraints(unsigned c) {
    c &= FreezeAll;
    if (frozenAxes.bits == c) return;
    frozenAxes.bits = c;
    if (!impl_->world) return;
    impl_->dirty = true;
    flushWorld(*impl_->world);
}

void RigidBody::setFreezeRotation(bool on) {
    // From bits 1 (position X), on gives 1 | 56 = 57 and off gives 57 & ~56 = 1.
    setConstraints(on ? frozenAxes.bits | FreezeRotation : frozenAxes.bits & ~unsigned(FreezeRotation));
}

bool RigidBody::sleeping() const { return impl_->world && impl_->body->getActivationState() == ISLAND_SLEEPING; }

Vec3 RigidBody::velocity() const { return fromBt(impl_->body->getLinearVelocity()); }
Vec3 RigidBody::angularVelocity() const { return fromBt(impl_->body->getAngularVelocity()); }

void RigidBody::setVelocity(const Vec3& v) {
    if (!impl_->world) return;
    flushWorld(*impl_->world);
    if (kinematic) return;
    if (!toBt(v).isZero()) impl_->body->activate();
    // Bullet stores a set velocity unfiltered, so the factor is applied here: a factor of (0, 1,
    // 1) turns (3, 2, 0) into (0, 2, 0). The impulse and force calls apply it themselves.
    impl_->body->setLinearVelocity(toBt(v) * impl_->body->getLinearFactor());
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    if (!impl_->world) return;
    flushWorld(*impl_->world);
    if (kinematic) return;
    if (!toBt(w).isZero()) impl_->body->activate();
    impl_->body->setAngularVelocity(toBt(w) * impl_->body->getAngularFactor());
}

void RigidBody::addImpulse(const Vec3& impulse) {
    if (!impl_->world) return;
    flushWorld(*impl_->world);
    if (kinematic) return;
    if (!toBt(impulse).isZero()) impl_->body->activate();
    impl_->body->applyCentralImpulse(toBt(impulse));
}

void RigidBody::addForce(const Vec3& force) {
    if (!impl_->world) return;
    flushWorld(*impl_->world);
    if (kinematic) return;
    if (!toBt(force).isZero()) impl_->body->activate();
    impl_->body->applyCentralForce(toBt(force));
}

// Motion is cleared even outside the world; the rest needs a world.
void RigidBody::teleport(const Vec3& position, const Quat& rotation) {
    transform().setPositionAndRotation(position, rotation);
    btRigidBody& b = *impl_->body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    if (!impl_->world) return;
    flushWorld(*impl_->world);
    btTransform frame = Impl::frameOf(*this);
    b.setWorldTransform(frame);
    b.setInterpolationWorldTransform(frame);
    b.clearForces();
    // Taken after the pose is written, so the stamp matches the transform the body now has.
    impl_->stamp = transform().worldStamp();
    wakeMoved(*impl_->world, *this);
}

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
    t.field("mass", &RigidBodyDef::mass);
    t.field("useGravity", &RigidBodyDef::useGravity);
    t.field("drag", &RigidBodyDef::drag);
    t.field("angularDrag", &RigidBodyDef::angularDrag);
    t.field("centerOfMass", &RigidBodyDef::centerOfMass);
    t.field("isKinematic", &RigidBodyDef::kinematic);
    t.field("constraints", &RigidBodyDef::frozenAxes);
}

} // namespace rt
