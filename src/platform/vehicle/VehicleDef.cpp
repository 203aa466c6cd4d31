/*
 * Derives usable settings from raw ones field by field, on a copy, so the caller's values stay as
 * entered.
 */
#include "platform/vehicle/VehicleDef.h"

#include <algorithm>
#include <cmath>

namespace rt {

VehicleDef sanitised(const VehicleDef& d) {
    const VehicleDef k; // the defaults
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    // The finite check comes first because std::max would let infinity through and turn NaN into
    // the minimum: a NaN wheelRadius gives 0.5, while -3 gives 0.05.
    auto atLeast = [&](float v, float least, float fallback) { return std::max(least, finite(v, fallback)); };
    VehicleDef s = d;
    s.wheelRadius = atLeast(d.wheelRadius, 0.05f, k.wheelRadius);
    s.wheelBase = finite(d.wheelBase, k.wheelBase);
    s.axleCentre = finite(d.axleCentre, k.axleCentre);
    s.trackWidth = finite(d.trackWidth, k.trackWidth);
    s.wheelDrop = finite(d.wheelDrop, k.wheelDrop);
    s.maxEngineForce = atLeast(d.maxEngineForce, 0, k.maxEngineForce);
    s.maxBrakeForce = atLeast(d.maxBrakeForce, 0, k.maxBrakeForce);
    s.maxSteerAngle = finite(d.maxSteerAngle, k.maxSteerAngle);
    s.maxSpeedKmh = atLeast(d.maxSpeedKmh, 1, k.maxSpeedKmh);
    // The spring's sag divides by this: 9.81 / (4 * 30) is about 0.08 m.
    s.suspensionStiffness = atLeast(d.suspensionStiffness, 1, k.suspensionStiffness);
    s.suspensionDamping = atLeast(d.suspensionDamping, 0, k.suspensionDamping);
    s.suspensionCompression = atLeast(d.suspensionCompression, 0, k.suspensionCompression);
    s.suspensionTravel = atLeast(d.suspensionTravel, 0.05f, k.suspensionTravel);
    s.frictionSlip = atLeast(d.frictionSlip, 0, k.frictionSlip);
    // Zero gears would break the division into speed bands; 80 km/h over 5 gears gives 16 km/h
    // each.
    s.gearCount = std::max(1, d.gearCount);
    return s;
}

} // namespace rt
