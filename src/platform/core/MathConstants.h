#pragma once
// The one place for pi and the degree conversions, each rounded once from the exact value to
// float, so every module turns angles the same way.

namespace rt {

inline constexpr double kPiD = 3.14159265358979323846;
inline constexpr float kPi = float(kPiD);
inline constexpr float kDegToRad = float(kPiD / 180.0);
inline constexpr float kRadToDeg = float(180.0 / kPiD);

// Degrees to radians worked out as pi times the angle, then over 180: the rounding the vehicle's
// steering was tuned with (a product with kDegToRad can differ in the last bit).
inline constexpr float radiansOf(float degrees) { return degrees * kPi / 180; }

} // namespace rt
