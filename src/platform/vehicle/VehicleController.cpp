// The bus: engine and fuel in update() (game time), the wheels for the window after it; the
// driving forces before each physics step are VehicleDrive's.
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/core/MathConstants.h"
#include "platform/core/Runtime.h"
#include "platform/core/Tags.h"
#include "platform/media/WheelSet.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/EngineHooks.h"
#include "platform/vehicle/VehicleDrive.h"

namespace rt {

namespace {

constexpr float kIdleShare = 0.1f; // idling burns this share of full-throttle fuel
constexpr float kIdleRpm = 800, kMaxRpm = 2600;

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

} // namespace

// ---- VehicleController ------------------------------------------------------------------------

VehicleController::VehicleController() : drive_(std::make_unique<VehicleDrive>(*this)) {}

VehicleController::~VehicleController() = default;

void VehicleController::startEngine() {
    if (running_ || starting_) return;
    if (!(startupDelay > 0)) {
        if (fuel > 0) running_ = true;
        return;
    }
    starting_ = true;
    startTimer_ = startupDelay;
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
    drive_->cutFuel();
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

int VehicleController::gear() const { return running_ ? drive_->gear(speedKmh()) : 0; }

float VehicleController::rpm() const {
    if (!running_) return 0;
    return kIdleRpm + (kMaxRpm - kIdleRpm) * drive_->bandShare(std::fabs(speedKmh()));
}

float VehicleController::fuelInput() const { return drive_->fuelInput(); }
float VehicleController::steeringAngle() const { return drive_->steeringAngle(); }
float VehicleController::wheelSpin(int wheel) const { return drive_->wheelSpin(wheel); }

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

    // The engine key does what the dashboard's engine button does, also while the game has taken
    // the driving controls away (a stop, the petrol pump asking for the engine off): it toggles
    // the player's bus. A vehicle that is not the player's answers it only while it is driven.
    // Asked only on a press: finding the player's bus walks the whole scene.
    if (rt.input().wasPressed("engine") && (object().compareTag(kPlayerTag) ? findPlayer(rt) == this : driven))
        toggleEngine();

    if (starting_) {
        startTimer_ -= dt;
        if (startTimer_ <= 0) {
            starting_ = false;
            if (fuel > 0) running_ = true;
        }
    }
    if (running_) {
        fuel -= fuelPerSecond * (kIdleShare + (1 - kIdleShare) * drive_->fuelInput()) * dt;
        if (fuel <= 0) {
            fuel = 0;
            stopEngine();
        }
    }

    bool live = dc && dc->running();
    if (live) drive_->setInput(dc->throttle(), dc->brake(), dc->steering(), dc->handbrake());
    else drive_->setInput(0, 0, 0, false);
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

namespace {
std::atomic<uint64_t> vehicleStarts{0};
} // namespace

uint64_t VehicleController::startsRunning() { return vehicleStarts.load(std::memory_order_relaxed); }

void VehicleController::enabled() {
    vehicleStarts.fetch_add(1, std::memory_order_relaxed);
    drive_->join(runtime().system<PhysicsWorld>());
}

void VehicleController::disabled() {
    drive_->leave();
    publishWheels(); // not running: not shown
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
