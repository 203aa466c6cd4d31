#pragma once

namespace rt {

// The settings of a vehicle: what a scene file gives for a "VehicleController" (under the same
// field names) and what game code sets on the component. Lengths are metres in the object's
// own frame (+Z forward, +X right, +Y up).
struct VehicleDef {
    // Wheels: four, the front pair steering, the rear pair driven, placed around the point
    // axleCentre along the object's Z axis (not the centre of mass).
    float wheelRadius = 0.5f; // m, at least 0.05
    float wheelBase = 6.0f;   // m, front to rear axle
    float axleCentre = 0;     // m, local z of the point midway between the axles
    float trackWidth = 2.2f;  // m, left to right wheel centre
    float wheelDrop = 0.6f;   // m, wheel centre below the object's origin at rest on flat ground

    // Drive.
    float maxEngineForce = 30000; // N at full throttle in first gear, 0 or more
    float maxBrakeForce = 40000;  // N, all four wheels together, 0 or more
    float maxSteerAngle = 35;     // degrees of front-wheel lock at a standstill
    float maxSpeedKmh = 80;       // km/h, at least 1: the engine stops pulling beyond it

    // Suspension, per kilogram of chassis so that it suits any mass.
    float suspensionStiffness = 30;     // (N/m)/kg, at least 1: a bus settles g/(4 k) on 4 wheels
    float suspensionDamping = 4.4f;     // (N s/m)/kg, 0 or more, while the spring extends
    float suspensionCompression = 2.3f; // (N s/m)/kg, 0 or more, while the spring compresses
    float suspensionTravel = 0.4f;      // m, at least 0.05: rest length of the spring and its travel either way
    float frictionSlip = 2.5f;          // tyre grip, 0 or more: traction at most this times the wheel load

    // Engine and tank.
    float startupDelay = 1.0f;  // s of game time from start request to running; 0 or less: at once
    float fuelCapacity = 100;   // tank units
    float fuel = 100;           // tank units in the tank now
    float fuelPerSecond = 0.1f; // tank units per second at full throttle; idling burns a tenth
    int gearCount = 5;          // forward gears, at least 1

    bool operator==(const VehicleDef&) const = default;
};

// The settings as the vehicle drives with them: non-finite numbers become the defaults and
// values out of range the nearest allowed one (the ranges are noted at each field). The engine
// and tank values are used as they are.
VehicleDef sanitised(const VehicleDef& d);

} // namespace rt
