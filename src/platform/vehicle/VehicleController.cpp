// The bus: engine and fuel in update() (game time), driving forces before each physics step.
#include "platform/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/MathConstants.h"
#include "platform/core/Runtime.h"
#include "platform/core/Tags.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/EngineHooks.h"
#include "platform/vehicle/FilteredVehicleRaycaster.h"

namespace rt {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kMaxReverseKmh = 20;
constexpr float kReverseForceShare = 0.6f;   // of first gear
constexpr float kGearForceStep = 0.12f;      // each gear up pulls this much less
constexpr float kRollingResistance = 0.015f; // of the weight, while coasting
constexpr float kSteerAtTopSpeed = 0.5f;     // share of full lock left at top speed
constexpr float kIdleShare = 0.1f;           // idling burns this share of full-throttle fuel
constexpr float kIdleRpm = 800, kMaxRpm = 2600;
constexpr float kPedal = 0.1f;               // a pedal counts as pressed beyond this

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

} // namespace

// ---- Impl: the raycast vehicle ----------------------------------------------------------------

struct VehicleController::Impl : PhysicsWorld::StepListener {
    explicit Impl(VehicleController& o) : owner(o) {}

    // The scene values the Bullet vehicle was built from; a change rebuilds it.
    struct Geometry {
        float wheelRadius, wheelBase, axleCentre, trackWidth, wheelDrop, stiffness, damping, compression, travel, slip,
            mass;
        Vec3 com;
        bool operator==(const Geometry&) const = default;
    };

    VehicleController& owner;
    PhysicsWorld* world = nullptr;
    RigidBody* body = nullptr;
    std::unique_ptr<FilteredVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool actionAdded = false;
    Geometry built{};

    float startTimer = 0;
    // The driver's input of the frame.
    float throttle = 0, brake = 0, steer = 0;
    bool handbrake = false;
    int direction = 1; // +1 forward gears, -1 reverse
    float steerDegrees = 0;

    Geometry geometryOf(const RigidBody& rb) const {
        return {owner.wheelRadius, owner.wheelBase,   owner.axleCentre, owner.trackWidth,
                owner.wheelDrop,   owner.suspensionStiffness, owner.suspensionDamping,
                owner.suspensionCompression, owner.suspensionTravel, owner.frictionSlip,
                rb.mass,           rb.centerOfMass};
    }

    void dropAction() {
        if (actionAdded && world && vehicle) BulletBridge::detach(*world, *vehicle);
        actionAdded = false;
    }

    void build(RigidBody& rb, const Geometry& g) {
        dropAction();
        body = &rb;
        built = g;
        btRigidBody& chassis = BulletBridge::body(rb);
        raycaster = std::make_unique<FilteredVehicleRaycaster>(*world, rb);
        float radius = std::max(0.05f, finiteOr(g.wheelRadius, 0.5f));
        float rest = std::max(0.05f, finiteOr(g.travel, 0.4f));
        float stiffness = std::max(1.f, finiteOr(g.stiffness, 30));
        float mass = rb.mass > 0 ? rb.mass : 1;

        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = stiffness;
        tuning.m_suspensionDamping = std::max(0.f, finiteOr(g.damping, 4.4f));
        tuning.m_suspensionCompression = std::max(0.f, finiteOr(g.compression, 2.3f));
        tuning.m_maxSuspensionTravelCm = rest * 100;
        tuning.m_frictionSlip = std::max(0.f, finiteOr(g.slip, 2.5f));
        // Bullet's default of 6000 N holds up a car, not a bus; allow ten times the load.
        tuning.m_maxSuspensionForce = std::max(6000.f, mass * kGravity * 10);

        vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        // The spring settles by g / (4 k) under the chassis, so mount it that much higher to
        // have the wheel centres wheelDrop below the origin at rest.
        float sag = kGravity / (4 * stiffness);
        float y = -finiteOr(g.wheelDrop, 0.6f) + rest - sag;
        float x = finiteOr(g.trackWidth, 2.2f) / 2, z = finiteOr(g.wheelBase, 6) / 2;
        float zc = finiteOr(g.axleCentre, 0);
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        btVector3 com = toBt(rb.centerOfMass);
        const btVector3 mounts[4] = {{-x, y, zc + z}, {x, y, zc + z}, {-x, y, zc - z}, {x, y, zc - z}};
        for (int i = 0; i < 4; ++i) {
            btWheelInfo& w = vehicle->addWheel(mounts[i] - com, down, axle, rest, radius, tuning, i < 2);
            w.m_rollInfluence = 0.1f;
        }
        vehicle->resetSuspension();
    }

    float forwardForce(float kmh) const {
        float top = std::max(1.f, owner.maxSpeedKmh);
        int g = gearAt(kmh);
        float force = owner.maxEngineForce * std::max(0.2f, 1 - kGearForceStep * float(g - 1));
        // The engine pulls less near top speed and not at all beyond it.
        return force * std::clamp((top - kmh) / (0.1f * top), 0.f, 1.f);
    }

    float reverseForce(float kmh) const {
        return owner.maxEngineForce * kReverseForceShare * std::clamp((kMaxReverseKmh + kmh) / (0.2f * kMaxReverseKmh), 0.f, 1.f);
    }

    int gearAt(float kmh) const {
        int n = std::max(1, owner.gearCount);
        float band = std::max(1.f, owner.maxSpeedKmh) / float(n);
        return std::clamp(1 + int(std::max(0.f, kmh) / band), 1, n);
    }

    void prePhysicsStep(double dt) override {
        RigidBody* rb = owner.object().getComponent<RigidBody>();
        if (!rb || !rb->inWorld()) {
            dropAction();
            return;
        }
        Geometry g = geometryOf(*rb);
        if (!vehicle || body != rb || !(g == built)) build(*rb, g);
        bool simulate = !rb->isKinematic(); // a held bus has no wheel forces to apply
        if (simulate != actionAdded) {
            if (simulate) BulletBridge::attach(*world, *vehicle);
            else BulletBridge::detach(*world, *vehicle);
            actionAdded = simulate;
        }
        if (simulate) drive(float(dt), *rb);
    }

    void drive(float dt, RigidBody& rb) {
        float kmh = owner.speedKmh();
        bool running = owner.running_;
        if (!running) {
            direction = 1;
        } else if (direction > 0 && brake > kPedal && throttle <= kPedal && kmh < kStandstillKmh) {
            direction = -1;
        } else if (direction < 0 && throttle > kPedal && brake <= kPedal && kmh > -kStandstillKmh) {
            direction = 1;
        }
        float accel = direction > 0 ? throttle : brake;
        float pedalBrake = direction > 0 ? brake : throttle;
        owner.fuelInput_ = running ? accel : 0;

        float force = 0;
        if (running && accel > 0) force = direction > 0 ? accel * forwardForce(kmh) : -accel * reverseForce(kmh);
        for (int w = 0; w < 4; ++w) vehicle->applyEngineForce(w >= 2 ? force / 2 : 0, w);

        // Bullet takes brakes as impulses per step, per wheel.
        float mass = rb.mass > 0 ? rb.mass : 1;
        float brakeForce = pedalBrake * owner.maxBrakeForce;
        if (force == 0 && brakeForce == 0) brakeForce = kRollingResistance * mass * kGravity;
        bool rearLocked = handbrake || owner.parkingBrake_;
        for (int w = 0; w < 4; ++w) {
            float impulse = brakeForce * dt / 4;
            if (w >= 2 && rearLocked) impulse = std::max(impulse, owner.maxBrakeForce * dt / 2);
            vehicle->setBrake(impulse, w);
        }

        float top = std::max(1.f, owner.maxSpeedKmh);
        float lock = finiteOr(owner.maxSteerAngle, 35) * (1 - (1 - kSteerAtTopSpeed) * std::min(1.f, std::fabs(kmh) / top));
        steerDegrees = std::clamp(steer, -1.f, 1.f) * lock;
        // With the axle along -X, a positive Bullet steering value turns towards +X: right.
        // Multiplied by pi, then divided by 180: the rounding every level was tuned with.
        for (int w = 0; w < 2; ++w) vehicle->setSteeringValue(steerDegrees * kPi / 180, w);
    }
};

// ---- VehicleController ------------------------------------------------------------------------

VehicleController::VehicleController() : impl_(std::make_unique<Impl>(*this)) {}

VehicleController::~VehicleController() {
    if (impl_->world) {
        impl_->dropAction();
        impl_->world->removeStepListener(*impl_);
    }
}

void VehicleController::startEngine() {
    if (running_ || starting_) return;
    if (!(startupDelay > 0)) {
        if (fuel > 0) running_ = true;
        return;
    }
    starting_ = true;
    impl_->startTimer = startupDelay;
}

VehicleController* VehicleController::findPlayer(Runtime& rt) {
    VehicleController* found = nullptr;
    rt.activeScene().forEachObject([&](SceneObject& o) {
        if (found || !o.activeInHierarchy() || !o.compareTag(kPlayerTag)) return;
        for (VehicleController* v : o.getComponents<VehicleController>())
            if (v->running()) {
                found = v;
                return;
            }
    });
    return found;
}

void VehicleController::stopEngine() {
    // Only a running or starting engine can be stopped; the stop hooks tell the game that
    // the engine went off, which must not be said of an engine that was off already.
    if (!running_ && !starting_) return;
    fuelInput_ = 0;
    running_ = false;
    starting_ = false;
    if (const EngineHooks* hooks = runtime().findSystem<EngineHooks>()) hooks->engineStopped(*this);
}

void VehicleController::toggleEngine() {
    if (running_) {
        stopEngine();
        return;
    }
    startEngine();
    if (const EngineHooks* hooks = runtime().findSystem<EngineHooks>()) hooks->engineStartRequested(*this);
}

float VehicleController::speedKmh() const {
    RigidBody* rb = object().getComponent<RigidBody>();
    if (!rb) return 0;
    return Vec3::dot(rb->velocity(), transform().forward()) * 3.6f;
}

int VehicleController::gear() const {
    if (!running_) return 0;
    if (impl_->direction < 0) return -1;
    return impl_->gearAt(speedKmh());
}

float VehicleController::rpm() const {
    if (!running_) return 0;
    float kmh = std::fabs(speedKmh());
    float share = kmh / kMaxReverseKmh; // how far up its gear's speed band the engine is
    if (impl_->direction > 0) {
        float band = std::max(1.f, maxSpeedKmh) / float(std::max(1, gearCount));
        share = (kmh - band * float(impl_->gearAt(kmh) - 1)) / band;
    }
    return kIdleRpm + (kMaxRpm - kIdleRpm) * std::clamp(share, 0.f, 1.f);
}

float VehicleController::steeringAngle() const { return impl_->steerDegrees; }

float VehicleController::wheelSpin(int wheel) const {
    if (!impl_->vehicle || wheel < 0 || wheel >= impl_->vehicle->getNumWheels()) return 0;
    return impl_->vehicle->getWheelInfo(wheel).m_rotation;
}

void VehicleController::start() {
    if (!object().getComponent<RigidBody>())
        runtime().log().warning("VehicleController on '" + object().path() + "' needs a RigidBody on the same object; it will not drive");
}

void VehicleController::update() {
    Runtime& rt = runtime();
    float dt = float(rt.time().deltaTime());
    DrivingControls* dc = controls.get();
    bool driven = controls.empty() || (dc && dc->running());

    if (driven && rt.input().wasPressed("engine")) toggleEngine();

    if (starting_) {
        impl_->startTimer -= dt;
        if (impl_->startTimer <= 0) {
            starting_ = false;
            if (fuel > 0) running_ = true;
        }
    }
    if (running_) {
        fuel -= fuelPerSecond * (kIdleShare + (1 - kIdleShare) * fuelInput_) * dt;
        if (fuel <= 0) {
            fuel = 0;
            stopEngine();
        }
    }

    bool live = dc && dc->running();
    impl_->throttle = live ? dc->throttle() : 0;
    impl_->brake = live ? dc->brake() : 0;
    impl_->steer = live ? dc->steering() : 0;
    impl_->handbrake = live && dc->handbrake();
}

void VehicleController::enabled() {
    impl_->world = &runtime().system<PhysicsWorld>();
    impl_->world->addStepListener(*impl_);
}

void VehicleController::disabled() {
    impl_->throttle = impl_->brake = impl_->steer = 0;
    impl_->handbrake = false;
    if (!impl_->world) return;
    impl_->dropAction();
    impl_->world->removeStepListener(*impl_);
}

void VehicleController::describe(TypeBuilder<VehicleController>& t) {
    t.field("controls", &VehicleController::controls);
    t.field("wheelRadius", &VehicleController::wheelRadius);
    t.field("wheelBase", &VehicleController::wheelBase);
    t.field("axleCentre", &VehicleController::axleCentre);
    t.field("trackWidth", &VehicleController::trackWidth);
    t.field("wheelDrop", &VehicleController::wheelDrop);
    t.field("maxEngineForce", &VehicleController::maxEngineForce);
    t.field("maxBrakeForce", &VehicleController::maxBrakeForce);
    t.field("maxSteerAngle", &VehicleController::maxSteerAngle);
    t.field("maxSpeedKmh", &VehicleController::maxSpeedKmh);
    t.field("suspensionStiffness", &VehicleController::suspensionStiffness);
    t.field("suspensionDamping", &VehicleController::suspensionDamping);
    t.field("suspensionCompression", &VehicleController::suspensionCompression);
    t.field("suspensionTravel", &VehicleController::suspensionTravel);
    t.field("frictionSlip", &VehicleController::frictionSlip);
    t.field("startupDelay", &VehicleController::startupDelay);
    t.field("fuelCapacity", &VehicleController::fuelCapacity);
    t.field("fuel", &VehicleController::fuel);
    t.field("fuelPerSecond", &VehicleController::fuelPerSecond);
    t.field("gearCount", &VehicleController::gearCount);
    t.op("toggleEngine", &VehicleController::toggleEngine);
    t.op("startEngine", &VehicleController::startEngine);
    t.op("stopEngine", &VehicleController::stopEngine);
    t.op("toggleParkingBrake", &VehicleController::toggleParkingBrake);
}

} // namespace rt
