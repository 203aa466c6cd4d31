#include "platform/render/window/TiltSteering.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathConstants.h"

namespace rt {

namespace {

constexpr float kRadians = kDegToRad;

// An angle's difference brought into -180 .. 180.
float wrapped(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360;
    return d - 180;
}

} // namespace

std::optional<float> TiltSteering::wheelAngle(float beta, float gamma, float screenAngle) {
    if (!std::isfinite(beta) || !std::isfinite(gamma) || !std::isfinite(screenAngle)) return std::nullopt;
    // Gravity in the device's frame (x right, y up the portrait screen, z out of it), from the
    // orientation's Z-X'-Y'' angles: alpha (the compass) does not change where down is.
    const float b = beta * kRadians, g = gamma * kRadians;
    const float dx = std::sin(g) * std::cos(b), dy = -std::sin(b);
    // The same in the screen's frame as the player sees it, turned with the screen.
    const float a = screenAngle * kRadians;
    const float sx = dx * std::cos(a) - dy * std::sin(a), sy = dx * std::sin(a) + dy * std::cos(a);
    if (std::hypot(sx, sy) < kMinInPlane) return std::nullopt;
    // Turned clockwise, down drifts towards the screen's right edge.
    return std::atan2(sx, -sy) / kRadians;
}

float TiltSteering::steer(float angle, float neutral) {
    if (!std::isfinite(angle) || !std::isfinite(neutral)) return 0;
    const float d = wrapped(angle - neutral);
    const float beyond = std::fabs(d) - kDeadZone;
    if (beyond <= 0) return 0;
    return std::copysign(std::min(1.0f, beyond / (kFullLock - kDeadZone)), d);
}

} // namespace rt
