#include "platform/vehicle/ChaseCamera.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/vehicle/VehicleController.h"

namespace rt {

namespace {

// Where the camera wants to be: behind the target along its heading (level with the ground,
// so a pitching bus does not swing the camera), and above it.
Vec3 spotBehind(const ChaseCamera& cam, const Transform& t) {
    Vec3 heading = t.forward();
    heading.y = 0;
    heading = heading.lengthSquared() > 1e-8f ? heading.normalized() : Vec3::forward();
    return t.position() - heading * cam.distance + Vec3::up() * cam.height;
}

} // namespace

SceneObject* ChaseCamera::followed() {
    if (target.alive()) return target.get();
    // Without a target of its own the camera follows the player's bus, whichever that is.
    VehicleController* bus = playerBus_.find(runtime());
    SceneObject* p = bus ? &bus->object() : nullptr;
    if (p && p != player_.get()) snap_ = true;
    player_ = p;
    return p;
}

void ChaseCamera::snapBehind(const SceneObject& t) {
    snap_ = false;
    transform().setPosition(spotBehind(*this, t.transform()));
    transform().lookAt(t.transform().position() + Vec3::up() * lookHeight);
}

void ChaseCamera::enabled() {
    snap_ = true;
    if (SceneObject* t = followed()) snapBehind(*t);
}

void ChaseCamera::lateUpdate() {
    SceneObject* t = followed();
    if (!t) return;
    if (snap_) return snapBehind(*t);
    // Real time: the view keeps up in slow motion and settles while the game is paused.
    float dt = float(runtime().time().unscaledDeltaTime());
    float follow = smoothing > 0 ? 1 - std::exp(-smoothing * dt) : 1;
    transform().setPosition(Vec3::lerp(transform().position(), spotBehind(*this, t->transform()), follow));
    transform().lookAt(t->transform().position() + Vec3::up() * lookHeight);
}

void ChaseCamera::describe(TypeBuilder<ChaseCamera>& t) {
    t.field("target", &ChaseCamera::target);
    t.field("distance", &ChaseCamera::distance);
    t.field("height", &ChaseCamera::height);
    t.field("lookHeight", &ChaseCamera::lookHeight);
    t.field("smoothing", &ChaseCamera::smoothing);
}

} // namespace rt
