#pragma once
#include <memory>

#include "platform/core/Vec3.h"
#include "platform/physics/Fwd.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/Fwd.h"
#include "platform/vehicle/VehicleDef.h"

class btRaycastVehicle;

namespace rt {

// The physical half of a VehicleController: a Bullet raycast vehicle on the object's rigid
// body, rebuilt when what it was built from changes, and the automatic gearbox, which turns the
// driver's pedals and steering into wheel forces right before each physics step. At each step
// it reads the engine state, the parking brake and the settings from its vehicle.
class VehicleDrive : public PhysicsWorld::StepListener {
public:
    static constexpr float kMaxReverseKmh = 20;

    explicit VehicleDrive(VehicleController& vehicle);
    ~VehicleDrive() override;

    // Entering and leaving the physics world, as the vehicle starts and stops running. Leaving
    // also lets go of the pedals.
    void join(PhysicsWorld& world);
    void leave();

    // The driver's input for the coming steps: throttle and brake 0..1, steering -1..1.
    void setInput(float throttle, float brake, float steer, bool handbrake);

    // The pedal that drove the last step while the engine ran (0 otherwise); cutFuel() makes
    // it 0 at once, as an engine stop does.
    float fuelInput() const { return fuelInput_; }
    void cutFuel() { fuelInput_ = 0; }

    // Gearbox at a speed (km/h): -1 in reverse, else the forward gear; and how far up its
    // gear's speed band the engine is, 0..1 (for the rev counter).
    int gear(float kmh) const;
    float bandShare(float kmh) const;
    float steeringAngle() const { return steerDegrees_; } // degrees, the front wheels now
    float wheelSpin(int wheel) const;                     // radians

    void prePhysicsStep(double dt) override;

private:
    void dropAction();
    void build(RigidBody& rb, const VehicleDef& s, float mass);
    void drive(float dt, const VehicleDef& s);

    VehicleController& vehicle_;
    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;
    std::unique_ptr<FilteredVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> bullet_;
    bool actionAdded_ = false;
    // What the Bullet vehicle was built from: the sanitised settings, the body's mass and its
    // centre of mass.
    VehicleDef built_;
    float builtMass_ = 0;
    Vec3 builtCom_;

    float throttle_ = 0, brake_ = 0, steer_ = 0;
    bool handbrake_ = false;
    int direction_ = 1; // +1 forward gears, -1 reverse
    float steerDegrees_ = 0;
    float fuelInput_ = 0;
};

} // namespace rt
