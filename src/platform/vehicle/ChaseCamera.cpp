#include "platform/vehicle/ChaseCamera.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/vehicle/VehicleController.h"

namespace rt {

namespace {

// Where the camera wants to be: behind the target along its heading (level with the ground,
// so a pitching bus does not swing the camera), and above it.
Vec3 spotBehind(float distance, float height, const Transform& t) {
    Vec3 heading = t.forward();
    heading.y = 0;
    heading = heading.lengthSquared() > 1e-8f ? heading.normalized() : Vec3::forward();
    return t.position() - heading * distance + Vec3::up() * height;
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

float ChaseCamera::distanceNow() const { return mode_ == CameraView::Mode::Near ? CameraView::kNearDistance : distance; }
float ChaseCamera::heightNow() const { return mode_ == CameraView::Mode::Near ? CameraView::kNearHeight : height; }
float ChaseCamera::lookHeightNow() const { return mode_ == CameraView::Mode::Near ? CameraView::kNearLookHeight : lookHeight; }

Vec3 ChaseCamera::cabEye(const SceneObject& bus) {
    for (const Collider* c : bus.getComponents<Collider>()) {
        if (c->isTrigger || c->shape != ColliderDef::Shape::Box) continue;
        const Vec3 half = c->size * 0.5f;
        return {c->center.x - half.x + CameraView::kCabInFromLeft, c->center.y + half.y - CameraView::kCabDownFromRoof,
                c->center.z + half.z - CameraView::kCabInFromFront};
    }
    return {-0.6f, 1.3f, 0.3f};
}

void ChaseCamera::placeInCab(const SceneObject& t) {
    const Vec3 eye = cabEye(t);
    transform().setPosition(t.transform().transformPoint(eye));
    transform().lookAt(t.transform().transformPoint(
        {eye.x, eye.y - CameraView::kCabLookDrop, eye.z + CameraView::kCabLookAhead}));
}

void ChaseCamera::snapBehind(const SceneObject& t) {
    snap_ = false;
    transform().setPosition(spotBehind(distanceNow(), heightNow(), t.transform()));
    transform().lookAt(t.transform().position() + Vec3::up() * lookHeightNow());
}

CameraView::Mode ChaseCamera::chosenMode() {
    // The player's view is for the bus the player drives; a camera given a target of its own
    // keeps its chase.
    if (target.alive()) return CameraView::Mode::Chase;
    const CameraView* view = runtime().findSystem<CameraView>();
    return view ? view->mode : CameraView::Mode::Chase;
}

void ChaseCamera::enabled() {
    snap_ = true;
    mode_ = chosenMode();
    if (SceneObject* t = followed()) mode_ == CameraView::Mode::Cab ? placeInCab(*t) : snapBehind(*t);
}

void ChaseCamera::lateUpdate() {
    SceneObject* t = followed();
    if (!t) return;
    const CameraView::Mode mode = chosenMode();
    // Out of the cab the view starts behind the bus again; between chase and near it glides.
    if (mode_ == CameraView::Mode::Cab && mode != CameraView::Mode::Cab) snap_ = true;
    mode_ = mode;
    if (mode_ == CameraView::Mode::Cab) return placeInCab(*t);
    if (snap_) return snapBehind(*t);
    // Real time: the view keeps up in slow motion and settles while the game is paused.
    float dt = float(runtime().time().unscaledDeltaTime());
    float follow = smoothing > 0 ? 1 - std::exp(-smoothing * dt) : 1;
    transform().setPosition(Vec3::lerp(transform().position(), spotBehind(distanceNow(), heightNow(), t->transform()), follow));
    transform().lookAt(t->transform().position() + Vec3::up() * lookHeightNow());
}

void ChaseCamera::describe(TypeBuilder<ChaseCamera>& t) {
    t.field("target", &ChaseCamera::target);
    t.field("distance", &ChaseCamera::distance);
    t.field("height", &ChaseCamera::height);
    t.field("lookHeight", &ChaseCamera::lookHeight);
    t.field("smoothing", &ChaseCamera::smoothing);
}

} // namespace rt
