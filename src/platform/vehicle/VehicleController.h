#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Fwd.h"
#include "platform/core/Ref.h"
#include "platform/media/Fwd.h"
#include "platform/scene/Fwd.h"
#include "platform/vehicle/Fwd.h"
#include "platform/vehicle/VehicleDef.h"

namespace rt {

// The vehicle kit's bus: a raycast vehicle on the object's rigid body, an engine with a
// start-up delay and a fuel tank, an automatic gearbox with reverse, and input from the
// driving-controls object (none while that object is inactive). Its settings (VehicleDef) are
// its own fields; changes to them apply from the next step.
//
// Geometry: the wheels stand around the point axleCentre so that a bus standing on flat
// ground has its wheel centres wheelDrop below the origin. The body's Collider shapes the
// chassis; the rays of the wheels see every solid collider except the bus's own and trigger
// volumes.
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
//
// Wheels for the window: the controller gives its object a WheelSet when it wakes (unless it
// has one) and fills it each frame after the updates; it is shown while the controller runs.
class VehicleController : public Component, public VehicleDef {
public:
    VehicleController();
    ~VehicleController() override;

    VehicleDef& def() { return *this; }
    const VehicleDef& def() const { return *this; }

    Ref<DrivingControls> controls; // scene field "controls"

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
    float fuelInput() const; // the accelerator pedal burning fuel, 0..1

    // A parking brake latch on the rear wheels (the handbrake dashboard button).
    void toggleParkingBrake() { parkingBrake_ = !parkingBrake_; }
    bool parkingBrake() const { return parkingBrake_; }

    static constexpr float kStandstillKmh = 1;

    float speedKmh() const;   // signed: negative when rolling backwards
    int gear() const;         // -1 reverse, 0 neutral, 1.. forward gears
    float rpm() const;
    float steeringAngle() const; // degrees, current front-wheel angle
    float wheelSpin(int wheel) const; // radians, for drawing; wheels 0, 1 front, 2, 3 rear

    // The player's bus: the first running vehicle on an active object tagged "Player", if any.
    // The one definition of the player; PlayerBus gives the same answer to callers that ask
    // every frame.
    static VehicleController* findPlayer(Runtime& rt);
    // How many times a vehicle (of any runtime) has started running: a bus comes into a scene
    // only that way, so a list of the scene's buses is out of date only when this has moved.
    static uint64_t startsRunning();

    void wake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void enabled() override;
    void disabled() override;
    static void describe(TypeBuilder<VehicleController>& t);

private:
    bool running_ = false;
    bool starting_ = false;
    bool parkingBrake_ = false;
    float startTimer_ = 0;
    Ref<WheelSet> wheelSet_;
    std::unique_ptr<VehicleDrive> drive_;

    void publishWheels();
};

} // namespace rt
