/*
 * Turns the frame's input into control values: update() passes pedals and handbrake on at once,
 * but moves steering at a limited rate from its last value. The getters give zero or false while
 * the component is not running.
 */
#include "platform/vehicle/DrivingControls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

namespace {

float moveTowards(float from, float to, float maxStep) {
    // Landing exactly on the target keeps steering from overshooting and jittering around it.
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

} // namespace

float DrivingControls::throttle() const { return running() ? throttle_ : 0; }
float DrivingControls::brake() const { return running() ? brake_ : 0; }
float DrivingControls::steering() const { return running() ? steering_ : 0; }
bool DrivingControls::handbrake() const { return running() && handbrake_; }

void DrivingControls::update() {
    Runtime& rt = runtime();
    const Input& in = rt.input();
    // Clamp alone would let a NaN through, so non-finite input becomes 0 first.
    auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; };
    throttle_ = unit(in.throttle);
    brake_ = unit(in.brake);
    handbrake_ = in.handbrake;

    // Steering eases towards the input; letting go or steering the other way comes back
    // towards the centre at the (faster) return rate.
    float target = std::isfinite(in.steering) ? std::clamp(in.steering, -1.f, 1.f) : 0.f;
    float dt = float(rt.time().deltaTime());
    // From 0.5 in a 0.02 s frame, target 1 gives 0.55 at rate 2.5, and target 0 gives 0.42 at rate
    // 4.
    bool outwards = target != 0 && (steering_ == 0 || (target > 0) == (steering_ > 0)) && std::fabs(target) > std::fabs(steering_);
    float rate = outwards ? steerRate : returnRate;
    steering_ = moveTowards(steering_, target, std::max(0.f, rate) * dt);
}

void DrivingControls::disabled() {
    // Steering starts from the centre again once re-enabled.
    throttle_ = brake_ = steering_ = 0;
    handbrake_ = false;
}

void DrivingControls::describe(TypeBuilder<DrivingControls>& t) {
    t.field("steerRate", &DrivingControls::steerRate);
    t.field("returnRate", &DrivingControls::returnRate);
}

} // namespace rt
