#pragma once
// A 12 m, 10 t bus on a long flat road, built in code for the vehicle tests.
#include "platform/core/Runtime.h"
#include "platform/core/Tags.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"

namespace bustest {

constexpr double kStep = 1.0 / 60;

// The bus's origin is at the floor of its body, which stands 1.1 m above the road on wheels of
// 0.5 m radius whose centres are 0.6 m below the origin.
inline rt::SceneObject& addRoad(rt::Runtime& rt, float length = 400) {
    rt::SceneObject& road = rt.createObject("Road");
    road.transform().setPosition({0, -0.5f, length / 2 - 50});
    road.addComponent<rt::Collider>().size = {60, 1, length};
    return road;
}

inline rt::VehicleController& addBus(rt::Runtime& rt, const rt::Vec3& at = {0, 1.1f, 0}) {
    rt::SceneObject& controls = rt.createObject("BusController");
    auto& dc = controls.addComponent<rt::DrivingControls>();
    rt::SceneObject& bus = rt.createObject("Bus");
    bus.setTag(rt::kPlayerTag);
    bus.transform().setPosition(at);
    auto& rb = bus.addComponent<rt::RigidBody>();
    rb.mass = 10000;
    rb.centerOfMass = {0, 0.5f, 0};
    auto& body = bus.addComponent<rt::Collider>();
    body.size = {2.5f, 3, 12};
    body.center = {0, 1.5f, 0};
    auto& vc = bus.addComponent<rt::VehicleController>();
    vc.controls = &dc;
    vc.startupDelay = 0.5f;
    return vc;
}

inline void run(rt::Runtime& rt, double seconds) {
    int frames = int(seconds / kStep + 0.5);
    for (int i = 0; i < frames; ++i) rt.frame(kStep);
}

// Runs until the engine runs (or gives up after a few seconds).
inline void startAndWait(rt::Runtime& rt, rt::VehicleController& vc) {
    vc.startEngine();
    for (int i = 0; i < 300 && !vc.engineRunning(); ++i) rt.frame(kStep);
}

} // namespace bustest
