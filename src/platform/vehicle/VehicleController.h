#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rt {

template <class T> class TypeBuilder;
class DrivingControls;
class Runtime;

// The vehicle kit's bus: a raycast vehicle on the object's rigid body, an engine with a
// start-up delay and a fuel tank, an automatic gearbox with reverse, and input from the
// driving-controls object (none while that object is inactive).
//
// Geometry: four wheels, the front pair steering, the rear pair driven, placed around the
// point axleCentre along the object's Z axis (not the centre of mass) so that a bus standing on
// flat ground has its wheel centres wheelDrop below the origin. The body's Collider shapes the chassis; the rays of the
// wheels see every solid collider except the bus's own and trigger volumes.
//
// Gearbox: forward gears shift up with speed. Braking to a standstill (below kStandstillKmh)
// and holding the brake with the engine running engages reverse, where the brake pedal drives
// backwards and the throttle brakes; throttle at a standstill goes forward again. With the
// engine off the gearbox is in neutral and the brake pedal brakes.
//
// Engine: startEngine() runs it after startupDelay seconds of game time (at once for a delay of
// 0), unless the tank is empty by then. A running engine burns fuel, fuelPerSecond at full
// throttle and a tenth of that idling; when the tank is empty it stops through stopEngine().
// The "engine" input action toggles the engine while the driving controls run (or when the
// vehicle has none).
class VehicleController : public Component {
public:
    VehicleController();
    ~VehicleController() override;

    // Scene values.
    Ref<DrivingControls> controls;
    float wheelRadius = 0.5f;
    float wheelBase = 6.0f;      // front to rear axle
    float axleCentre = 0;        // local z of the point midway between the axles
    float trackWidth = 2.2f;     // left to right wheel
    float wheelDrop = 0.6f;      // wheel centre below the body origin at rest
    float maxEngineForce = 30000; // N at full throttle, first gear
    float maxBrakeForce = 40000;  // N, all four wheels
    float maxSteerAngle = 35;    // degrees
    float maxSpeedKmh = 80;
    // Suspension values are per kilogram of chassis, so they suit any mass.
    float suspensionStiffness = 30;   // (N/m)/kg: a 10 t bus settles g/(4 k) = 8 cm on 4 wheels
    float suspensionDamping = 4.4f;   // (N s/m)/kg, while the spring extends
    float suspensionCompression = 2.3f; // (N s/m)/kg, while the spring compresses
    float suspensionTravel = 0.4f;    // m: rest length of the spring and its travel either way
    float frictionSlip = 2.5f;        // tyre grip: traction at most this times the wheel load
    float startupDelay = 1.0f;   // seconds of game time from start request to running
    float fuelCapacity = 100;
    float fuel = 100;
    float fuelPerSecond = 0.1f;  // at full throttle; a running engine idles at a tenth of it
    int gearCount = 5;

    // Engine.
    bool engineRunning() const { return running_; }
    bool engineStarting() const { return starting_; }
    // The ordinary start: the engine runs after the start-up delay; nothing if already running.
    void startEngine();
    // Sets the fuel input to 0 and marks the engine as not running, then runs the runtime's
    // engine-stopped hooks (EngineHooks).
    void stopEngine();
    // Running: stop. Otherwise: request the ordinary start, then run the runtime's
    // start-requested hooks.
    void toggleEngine();
    float fuelInput() const { return fuelInput_; }

    // A parking brake latch on the rear wheels (the handbrake dashboard button).
    void toggleParkingBrake() { parkingBrake_ = !parkingBrake_; }
    bool parkingBrake() const { return parkingBrake_; }

    static constexpr float kStandstillKmh = 1;

    float speedKmh() const;   // signed: negative when rolling backwards
    int gear() const;         // -1 reverse, 0 neutral, 1.. forward gears
    float rpm() const;
    float steeringAngle() const; // degrees, current front-wheel angle
    float wheelSpin(int wheel) const; // radians, for drawing; wheels 0, 1 front, 2, 3 rear

    // The running vehicle on the active object tagged "Player", if any.
    static VehicleController* findPlayer(Runtime& rt);

    void start() override;
    void update() override;
    void enabled() override;
    void disabled() override;
    static void describe(TypeBuilder<VehicleController>& t);

    struct Impl;

private:
    bool running_ = false;
    bool starting_ = false;
    bool parkingBrake_ = false;
    float fuelInput_ = 0;
    std::unique_ptr<Impl> impl_;
};

} // namespace rt
