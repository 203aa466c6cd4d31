#include "actors/OrbitCamera.h"

#include <cmath>

#include "platform/core/MathConstants.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/scene/TypeRegistry.h"

void OrbitCamera::start() {
    // Start from where the camera was placed in the scene, so the first frame does not jump.
    if (!target) return;
    rt::Vec3 offset = transform().position() - target->transform().position();
    if (offset.x != 0 || offset.z != 0) angle_ = std::atan2(offset.x, offset.z) / rt::kDegToRad;
    place();
}

void OrbitCamera::lateUpdate() {
    // A camera with nothing to look at just stays put (the target may be a bus not shown yet).
    if (!target) return;
    // Kept in [0, 360) so a long run does not lose precision.
    angle_ = std::fmod(angle_ + speed * float(runtime().time().deltaTime()), 360.0f);
    if (angle_ < 0) angle_ += 360.0f;
    place();
}

void OrbitCamera::place() {
    const rt::Vec3 centre = target->transform().position();
    const float a = angle_ * rt::kDegToRad;
    transform().setPosition(centre + rt::Vec3(std::sin(a) * distance, height, std::cos(a) * distance));
    transform().lookAt(centre);
}

void OrbitCamera::describe(rt::TypeBuilder<OrbitCamera>& t) {
    t.field("target", &OrbitCamera::target);
    t.field("distance", &OrbitCamera::distance);
    t.field("height", &OrbitCamera::height);
    t.field("speed", &OrbitCamera::speed);
}
