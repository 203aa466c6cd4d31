// The bus: engine and fuel in update() (game time), driving forces before each physics step.
#include "platform/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/core/MathConstants.h"
#include "platform/core/Runtime.h"
#include "platform/core/Tags.h"
#include "platform/media/WheelSet.h"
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

// Whether any object below `o` is named like a wheel ("FrontWheel", "wheel_rl", ...).
bool hasWheelObjects(const SceneObject& o) {
    for (size_t i = 0; i < o.childCount(); ++i) {
        const SceneObject& c = o.child(i);
        std::string name = c.name();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        if (name.find("wheel") != std::string::npos || hasWheelObjects(c)) return true;
    }
    return false;
}

// The settings the Bullet vehicle is built from (sanitised); a change to any rebuilds it.
bool sameChassis(const VehicleDef& a, const VehicleDef& b) {
    return a.wheelRadius == b.wheelRadius && a.wheelBase == b.wheelBase && a.axleCentre == b.axleCentre &&
           a.trackWidth == b.trackWidth && a.wheelDrop == b.wheelDrop && a.suspensionStiffness == b.suspensionStiffness &&
           a.suspensionDamping == b.suspensionDamping && a.suspensionCompression == b.suspensionCompression &&
           a.suspensionTravel == b.suspensionTravel && a.frictionSlip == b.frictionSlip;
}

// ---- gearbox: pulling force and gear by speed (sanitised settings) ----------------------------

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
    return s.maxEngineForce * kReverseForceShare * std::clamp((kMaxReverseKmh + kmh) / (0.2f * kMaxReverseKmh), 0.f, 1.f);
}

} // namespace

// ---- Impl: the raycast vehicle ----------------------------------------------------------------

struct VehicleController::Impl : PhysicsWorld::StepListener {
    explicit Impl(VehicleController& o) : owner(o) {}

    VehicleController& owner;
    PhysicsWorld* world = nullptr;
    RigidBody* body = nullptr;
    std::unique_ptr<FilteredVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool actionAdded = false;
    // What the Bullet vehicle was built from: the sanitised settings, the body's mass and its
    // centre of mass.
    VehicleDef built;
    float builtMass = 0;
    Vec3 builtCom;

    float startTimer = 0;
    // The driver's input of the frame.
    float throttle = 0, brake = 0, steer = 0;
    bool handbrake = false;
    int direction = 1; // +1 forward gears, -1 reverse
    float steerDegrees = 0;

    void dropAction() {
        if (actionAdded && world && vehicle) BulletBridge::detach(*world, *vehicle);
        actionAdded = false;
    }

    void build(RigidBody& rb, const VehicleDef& s, float mass) {
        dropAction();
        body = &rb;
        built = s;
        builtMass = mass;
        builtCom = rb.centerOfMass;
        btRigidBody& chassis = BulletBridge::body(rb);
        raycaster = std::make_unique<FilteredVehicleRaycaster>(*world, rb);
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

        vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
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
            btWheelInfo& w = vehicle->addWheel(mounts[i] - com, down, axle, rest, radius, tuning, i < 2);
            w.m_rollInfluence = 0.1f;
        }
        vehicle->resetSuspension();
    }

    void prePhysicsStep(double dt) override {
        RigidBody* rb = owner.object().getComponent<RigidBody>();
        if (!rb || !rb->inWorld()) {
            dropAction();
            return;
        }
        const VehicleDef s = sanitised(owner.def());
        float mass = sanitised(rb->def()).mass;
        if (!vehicle || body != rb || !sameChassis(s, built) || mass != builtMass || !(rb->centerOfMass == builtCom))
            build(*rb, s, mass);
        bool simulate = !rb->isKinematic(); // a held bus has no wheel forces to apply
        if (simulate != actionAdded) {
            if (simulate) BulletBridge::attach(*world, *vehicle);
            else BulletBridge::detach(*world, *vehicle);
            actionAdded = simulate;
        }
        if (simulate) drive(float(dt), s);
    }

    void drive(float dt, const VehicleDef& s) {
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
        if (running && accel > 0) force = direction > 0 ? accel * forwardForce(s, kmh) : -accel * reverseForce(s, kmh);
        for (int w = 0; w < 4; ++w) vehicle->applyEngineForce(w >= 2 ? force / 2 : 0, w);

        // Bullet takes brakes as impulses per step, per wheel.
        float brakeForce = pedalBrake * s.maxBrakeForce;
        if (force == 0 && brakeForce == 0) brakeForce = kRollingResistance * builtMass * kGravity;
        bool rearLocked = handbrake || owner.parkingBrake_;
        for (int w = 0; w < 4; ++w) {
            float impulse = brakeForce * dt / 4;
            if (w >= 2 && rearLocked) impulse = std::max(impulse, s.maxBrakeForce * dt / 2);
            vehicle->setBrake(impulse, w);
        }

        float top = s.maxSpeedKmh;
        float lock = s.maxSteerAngle * (1 - (1 - kSteerAtTopSpeed) * std::min(1.f, std::fabs(kmh) / top));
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
    return gearAt(sanitised(def()), speedKmh());
}

float VehicleController::rpm() const {
    if (!running_) return 0;
    float kmh = std::fabs(speedKmh());
    float share = kmh / kMaxReverseKmh; // how far up its gear's speed band the engine is
    if (impl_->direction > 0) {
        const VehicleDef s = sanitised(def());
        float band = s.maxSpeedKmh / float(s.gearCount);
        share = (kmh - band * float(gearAt(s, kmh) - 1)) / band;
    }
    return kIdleRpm + (kMaxRpm - kIdleRpm) * std::clamp(share, 0.f, 1.f);
}

float VehicleController::steeringAngle() const { return impl_->steerDegrees; }

float VehicleController::wheelSpin(int wheel) const {
    if (!impl_->vehicle || wheel < 0 || wheel >= impl_->vehicle->getNumWheels()) return 0;
    return impl_->vehicle->getWheelInfo(wheel).m_rotation;
}

void VehicleController::wake() {
    WheelSet* wheels = object().getComponent<WheelSet>();
    wheelSet_ = wheels ? wheels : &object().addComponent<WheelSet>();
}

void VehicleController::start() {
    if (WheelSet* wheels = wheelSet_.get()) wheels->ownRenderers = hasWheelObjects(object());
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

void VehicleController::lateUpdate() { publishWheels(); }

// The wheels as they stand this frame, in the object's frame, numbered front left, front
// right, rear left, rear right.
void VehicleController::publishWheels() {
    WheelSet* wheels = wheelSet_.get();
    if (!wheels) return;
    wheels->shown = running();
    const VehicleDef s = sanitised(def());
    wheels->wheels.resize(4);
    for (int i = 0; i < 4; ++i) {
        WheelPose& w = wheels->wheels[size_t(i)];
        w.centre = {(i % 2 == 0 ? -0.5f : 0.5f) * s.trackWidth, -s.wheelDrop, (i < 2 ? 0.5f : -0.5f) * s.wheelBase};
        w.radius = s.wheelRadius;
        w.steerDeg = i < 2 ? steeringAngle() : 0;
        w.spinDeg = wheelSpin(i) * kRadToDeg;
    }
}

void VehicleController::enabled() {
    impl_->world = &runtime().system<PhysicsWorld>();
    impl_->world->addStepListener(*impl_);
}

void VehicleController::disabled() {
    impl_->throttle = impl_->brake = impl_->steer = 0;
    impl_->handbrake = false;
    publishWheels(); // not running: not shown
    if (!impl_->world) return;
    impl_->dropAction();
    impl_->world->removeStepListener(*impl_);
}

void VehicleController::describe(TypeBuilder<VehicleController>& t) {
    t.field("controls", &VehicleController::controls);
    t.field("wheelRadius", &VehicleDef::wheelRadius);
    t.field("wheelBase", &VehicleDef::wheelBase);
    t.field("axleCentre", &VehicleDef::axleCentre);
    t.field("trackWidth", &VehicleDef::trackWidth);
    t.field("wheelDrop", &VehicleDef::wheelDrop);
    t.field("maxEngineForce", &VehicleDef::maxEngineForce);
    t.field("maxBrakeForce", &VehicleDef::maxBrakeForce);
    t.field("maxSteerAngle", &VehicleDef::maxSteerAngle);
    t.field("maxSpeedKmh", &VehicleDef::maxSpeedKmh);
    t.field("suspensionStiffness", &VehicleDef::suspensionStiffness);
    t.field("suspensionDamping", &VehicleDef::suspensionDamping);
    t.field("suspensionCompression", &VehicleDef::suspensionCompression);
    t.field("suspensionTravel", &VehicleDef::suspensionTravel);
    t.field("frictionSlip", &VehicleDef::frictionSlip);
    t.field("startupDelay", &VehicleDef::startupDelay);
    t.field("fuelCapacity", &VehicleDef::fuelCapacity);
    t.field("fuel", &VehicleDef::fuel);
    t.field("fuelPerSecond", &VehicleDef::fuelPerSecond);
    t.field("gearCount", &VehicleDef::gearCount);
    t.op("toggleEngine", &VehicleController::toggleEngine);
    t.op("startEngine", &VehicleController::startEngine);
    t.op("stopEngine", &VehicleController::stopEngine);
    t.op("toggleParkingBrake", &VehicleController::toggleParkingBrake);
}

} // namespace rt
