// The raycast vehicle and the gearbox: building the Bullet vehicle from the settings, then at
// each step the gear, the engine and brake forces and the steering.
#include "platform/vehicle/VehicleDrive.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/core/MathConstants.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/FilteredVehicleRaycaster.h"
#include "platform/vehicle/VehicleController.h"

namespace rt {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kReverseForceShare = 0.6f;   // of first gear
constexpr float kGearForceStep = 0.12f;      // each gear up pulls this much less
constexpr float kRollingResistance = 0.015f; // of the weight, while coasting
constexpr float kSteerAtTopSpeed = 0.5f;     // share of full lock left at top speed
constexpr float kPedal = 0.1f;               // a pedal counts as pressed beyond this

// The settings the Bullet vehicle is built from (sanitised); a change to any rebuilds it.
bool sameChassis(const VehicleDef& a, const VehicleDef& b) {
    return a.wheelRadius == b.wheelRadius && a.wheelBase == b.wheelBase && a.axleCentre == b.axleCentre &&
           a.trackWidth == b.trackWidth && a.wheelDrop == b.wheelDrop && a.suspensionStiffness == b.suspensionStiffness &&
           a.suspensionDamping == b.suspensionDamping && a.suspensionCompression == b.suspensionCompression &&
           a.suspensionTravel == b.suspensionTravel && a.frictionSlip == b.frictionSlip;
}

// ---- gearbox: gear and pulling force by speed (sanitised settings) ----------------------------

int gearAt(const VehicleDef& s, float kmh) {
    float band = s.maxSpeedKmh / float(s.gearCount);
    return std::clamp(1 + int(std::max(0.f, kmh) / band), 1, s.gearCount);
}

float forwardForce(const VehicleDef& s, float kmh) {
    float top = s.maxSpeedKmh;
    int g = gearAt(s, kmh);
    float force = s.maxEngineForce * std::max(0.2f, 1 - kGearForceStep * float(g - 1));
    // The engine pulls less near top speed and not at all beyond it.
    return force * std::clamp((top - kmh) / (0.1f * top), 0.f, 1.f);
}

float reverseForce(const VehicleDef& s, float kmh) {
    constexpr float kMaxReverseKmh = VehicleDrive::kMaxReverseKmh;
    return s.maxEngineForce * kReverseForceShare * std::clamp((kMaxReverseKmh + kmh) / (0.2f * kMaxReverseKmh), 0.f, 1.f);
}

} // namespace

VehicleDrive::VehicleDrive(VehicleController& vehicle) : vehicle_(vehicle) {}

VehicleDrive::~VehicleDrive() {
    if (world_) {
        dropAction();
        world_->removeStepListener(*this);
    }
}

void VehicleDrive::join(PhysicsWorld& world) {
    world_ = &world;
    world_->addStepListener(*this);
}

void VehicleDrive::leave() {
    setInput(0, 0, 0, false);
    if (!world_) return;
    dropAction();
    world_->removeStepListener(*this);
}

void VehicleDrive::setInput(float throttle, float brake, float steer, bool handbrake) {
    throttle_ = throttle;
    brake_ = brake;
    steer_ = steer;
    handbrake_ = handbrake;
}

int VehicleDrive::gear(float kmh) const {
    if (direction_ < 0) return -1;
    return gearAt(sanitised(vehicle_.def()), kmh);
}

float VehicleDrive::bandShare(float kmh) const {
    float share = kmh / kMaxReverseKmh;
    if (direction_ > 0) {
        const VehicleDef s = sanitised(vehicle_.def());
        float band = s.maxSpeedKmh / float(s.gearCount);
        share = (kmh - band * float(gearAt(s, kmh) - 1)) / band;
    }
    return std::clamp(share, 0.f, 1.f);
}

float VehicleDrive::wheelSpin(int wheel) const {
    if (!bullet_ || wheel < 0 || wheel >= bullet_->getNumWheels()) return 0;
    return bullet_->getWheelInfo(wheel).m_rotation;
}

void VehicleDrive::dropAction() {
    if (actionAdded_ && world_ && bullet_) BulletBridge::detach(*world_, *bullet_);
    actionAdded_ = false;
}

void VehicleDrive::build(RigidBody& rb, const VehicleDef& s, float mass) {
    dropAction();
    body_ = &rb;
    built_ = s;
    builtMass_ = mass;
    builtCom_ = rb.centerOfMass;
    btRigidBody& chassis = BulletBridge::body(rb);
    BulletBridge::keepAwake(rb);
    raycaster_ = std::make_unique<FilteredVehicleRaycaster>(*world_, rb);
    float radius = s.wheelRadius;
    float rest = s.suspensionTravel;
    float stiffness = s.suspensionStiffness;

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = stiffness;
    tuning.m_suspensionDamping = s.suspensionDamping;
    tuning.m_suspensionCompression = s.suspensionCompression;
    tuning.m_maxSuspensionTravelCm = rest * 100;
    tuning.m_frictionSlip = s.frictionSlip;
    // Bullet's default of 6000 N holds up a car, not a bus; allow ten times the load.
    tuning.m_maxSuspensionForce = std::max(6000.f, mass * kGravity * 10);

    bullet_ = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster_.get());
    bullet_->setCoordinateSystem(0, 1, 2);
    // The spring settles by g / (4 k) under the chassis, so mount it that much higher to
    // have the wheel centres wheelDrop below the origin at rest.
    float sag = kGravity / (4 * stiffness);
    float y = -s.wheelDrop + rest - sag;
    float x = s.trackWidth / 2, z = s.wheelBase / 2;
    float zc = s.axleCentre;
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    btVector3 com = toBt(rb.centerOfMass);
    const btVector3 mounts[4] = {{-x, y, zc + z}, {x, y, zc + z}, {-x, y, zc - z}, {x, y, zc - z}};
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& w = bullet_->addWheel(mounts[i] - com, down, axle, rest, radius, tuning, i < 2);
        w.m_rollInfluence = 0.1f;
    }
    bullet_->resetSuspension();
}

void VehicleDrive::prePhysicsStep(double dt) {
    RigidBody* rb = vehicle_.object().getComponent<RigidBody>();
    if (!rb || !rb->inWorld()) {
        dropAction();
        return;
    }
    const VehicleDef s = sanitised(vehicle_.def());
    float mass = sanitised(rb->def()).mass;
    if (!bullet_ || body_ != rb || !sameChassis(s, built_) || mass != builtMass_ || !(rb->centerOfMass == builtCom_))
        build(*rb, s, mass);
    bool simulate = !rb->isKinematic(); // a held bus has no wheel forces to apply
    if (simulate != actionAdded_) {
        if (simulate) BulletBridge::attach(*world_, *bullet_);
        else BulletBridge::detach(*world_, *bullet_);
        actionAdded_ = simulate;
    }
    if (simulate) drive(float(dt), s);
}

void VehicleDrive::drive(float dt, const VehicleDef& s) {
    float kmh = vehicle_.speedKmh();
    bool running = vehicle_.engineRunning();
    constexpr float kStandstillKmh = VehicleController::kStandstillKmh;
    if (!running) {
        direction_ = 1;
    } else if (direction_ > 0 && brake_ > kPedal && throttle_ <= kPedal && kmh < kStandstillKmh) {
        direction_ = -1;
    } else if (direction_ < 0 && throttle_ > kPedal && brake_ <= kPedal && kmh > -kStandstillKmh) {
        direction_ = 1;
    }
    float accel = direction_ > 0 ? throttle_ : brake_;
    float pedalBrake = direction_ > 0 ? brake_ : throttle_;
    fuelInput_ = running ? accel : 0;

    float force = 0;
    if (running && accel > 0) force = direction_ > 0 ? accel * forwardForce(s, kmh) : -accel * reverseForce(s, kmh);
    for (int w = 0; w < 4; ++w) bullet_->applyEngineForce(w >= 2 ? force / 2 : 0, w);

    // Bullet takes brakes as impulses per step, per wheel.
    float brakeForce = pedalBrake * s.maxBrakeForce;
    if (force == 0 && brakeForce == 0) brakeForce = kRollingResistance * builtMass_ * kGravity;
    bool rearLocked = handbrake_ || vehicle_.parkingBrake();
    for (int w = 0; w < 4; ++w) {
        float impulse = brakeForce * dt / 4;
        if (w >= 2 && rearLocked) impulse = std::max(impulse, s.maxBrakeForce * dt / 2);
        bullet_->setBrake(impulse, w);
    }

    float top = s.maxSpeedKmh;
    float lock = s.maxSteerAngle * (1 - (1 - kSteerAtTopSpeed) * std::min(1.f, std::fabs(kmh) / top));
    steerDegrees_ = std::clamp(steer_, -1.f, 1.f) * lock;
    // With the axle along -X, a positive Bullet steering value turns towards +X: right.
    for (int w = 0; w < 2; ++w) bullet_->setSteeringValue(radiansOf(steerDegrees_), w);
}

} // namespace rt
