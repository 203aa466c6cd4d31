/*
 * Chooses the camera that gives the view, and traces where a running camera comes to rest. current
 * searches the active scene and then the persistent one afresh on each call, while lateUpdate
 * carries its state from frame to frame to tell a settled camera from a moving one.
 */
#include "platform/media/Camera.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

Camera* Camera::current(Runtime& rt) {
    Camera* best = nullptr;
    for (Scene* s : {&rt.activeScene(), &rt.persistentScene()})
        s->forEachObject([&](SceneObject& o) {
            if (!o.activeInHierarchy()) return;
            // On equal depth the camera visited later wins, so one in the persistent scene beats
            // one in the active scene.
            for (Camera* c : o.getComponents<Camera>())
                if (c->running() && (!best || c->depth >= best->depth)) best = c;
        });
    return best;
}

void Camera::lateUpdate() {
    Trace& trace = runtime().trace();
    if (!trace.on()) return;
    constexpr float kStill = 0.001f, kMovedOn = 0.05f; // metres
    // Game seconds: in slow motion a camera on a bus stands still between physics steps.
    constexpr double kRestSeconds = 0.2;
    const Vec3 now = transform().position();
    const double t = runtime().time().time();
    // The first frame has nothing to compare with, so it starts the rest clock; later a move of a
    // millimetre or more restarts it.
    if (!seen_ || Vec3::distance(now, lastFrame_) >= kStill) stillSince_ = t;
    lastFrame_ = now;
    seen_ = true;
    if (t - stillSince_ + Time::kEpsilon < kRestSeconds || (toldOnce_ && Vec3::distance(now, told_) <= kMovedOn)) return;
    told_ = now;
    toldOnce_ = true;
    auto tenths = [](float v) { return std::round(double(v) * 10) / 10 + 0.0; }; // no "-0.0"
    trace.event("camera", {{"object", object().path()}, {"x", tenths(now.x)}, {"y", tenths(now.y)}, {"z", tenths(now.z)}});
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearPlane", &Camera::nearPlane);
    t.field("farPlane", &Camera::farPlane);
    t.field("depth", &Camera::depth);
}

} // namespace rt
