// The vehicle kit on the test bus rig (BusRig.h).
//
//   engine             start delay, stop, empty tank, the hooks per runtime
//   driving            standing, driving, steering, brake and reverse, controls taken away,
//                      the engine key and the dashboard buttons
//   wheels             the WheelSet the window draws from
//   controls, camera   steering ease, the chase camera, determinism of a drive
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/MathConstants.h"
#include "platform/core/Tags.h"
#include "platform/media/WheelSet.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/EngineHooks.h"
#include "platform/vehicle/BusRig.h"

using namespace rt;
using namespace bustest;

namespace {

// The members are built in the order they are declared, so rt must stay first: the others are made
// in it or refer to it. No frame has run when a test body starts, so a test can still change the
// vehicle's fields, such as startupDelay, before the first step.
class VehicleControllerTest : public ::testing::Test {
protected:
    Runtime rt;
    SceneObject& road = addRoad(rt);
    VehicleController& vc = addBus(rt);
    SceneObject& bus = vc.object();
    Input& input = rt.input();
};

// Heading about the vertical axis: 0 along +Z, 90 along +X, negative towards -X. A forward of (1,
// 0, 0) gives atan2(1, 0), which is 90 degrees. The result wraps at 180, so a longer right turn
// reads as negative.
float headingDegrees(const Transform& t) {
    Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
}

} // namespace

TEST_F(VehicleControllerTest, EngineStartsAfterTheDelayAndStopsAtOnceWithHooksInOrder) {
    std::vector<std::string> events;
    EngineHooks& hooks = rt.system<EngineHooks>();
    // The hooks write down the engine's state at the moment they are called, so the strings
    // checked below also show which flags the vehicle has already changed by then.
    hooks.addEngineStartRequested([&](VehicleController& v) {
        events.push_back(std::string("start requested, running=") + (v.engineRunning() ? "yes" : "no") +
                         ", starting=" + (v.engineStarting() ? "yes" : "no"));
    });
    hooks.addEngineStopped([&](VehicleController& v) {
        events.push_back(std::string("stopped, running=") + (v.engineRunning() ? "yes" : "no") +
                         ", fuel input=" + std::to_string(int(v.fuelInput())));
    });

    vc.toggleEngine();
    EXPECT_EQ(events, std::vector<std::string>{"start requested, running=no, starting=yes"});
    // 0.4 s is 24 frames, short of the 0.5 s delay; the 9 frames of the next run bring the total
    // to 0.55 s, just past it.
    run(rt, 0.4);
    EXPECT_FALSE(vc.engineRunning());
    run(rt, 0.15);
    EXPECT_TRUE(vc.engineRunning()) << "0.5 s of game time after the request";
    EXPECT_EQ(vc.gear(), 1);

    vc.startEngine(); // already running: nothing
    input.throttle = 1;
    run(rt, 0.5);
    EXPECT_GT(vc.fuelInput(), 0.9f);
    vc.toggleEngine();
    EXPECT_FALSE(vc.engineRunning());
    EXPECT_EQ(vc.gear(), 0);
    // Still two events: the startEngine call on the running engine did not reach the start hook.
    ASSERT_EQ(events.size(), 2u);
    // The fuel input was above 0.9 just before the stop, so it has to be cleared before the hook
    // is called, not on the next frame.
    EXPECT_EQ(events[1], "stopped, running=no, fuel input=0");

    // The engine key of the frame toggles too, and a start request while starting only asks
    // again.
    input.throttle = 0;
    input.press("engine");
    rt.frame(kStep);
    EXPECT_TRUE(vc.engineStarting());
    vc.toggleEngine();
    EXPECT_TRUE(vc.engineStarting());
    // Two events from before, one from the engine key and one from the toggle during the start: a
    // repeated request calls the start hook again and does not cancel the start.
    EXPECT_EQ(events.size(), 4u);
    // Long enough for the 0.5 s delay even if it counts from the second request.
    run(rt, 0.6);
    EXPECT_TRUE(vc.engineRunning());

    // Stopping an engine that is already off is no engine stop: the stop hooks stay quiet.
    vc.stopEngine();
    // Counted after the first stop, because that one ends a running engine and does call the hook.
    size_t afterStop = events.size();
    vc.stopEngine();
    EXPECT_EQ(events.size(), afterStop);
}

TEST_F(VehicleControllerTest, EmptyTankStopsTheRunningEngineThroughTheStopHook) {
    int stops = 0;
    rt.system<EngineHooks>().addEngineStopped([&](VehicleController& v) {
        EXPECT_FALSE(v.engineRunning());
        ++stops;
    });
    // At full throttle 0.02 of fuel burns away in about 0.2 s, so the tank runs dry well inside
    // the 0.5 s driven below.
    vc.fuel = 0.02f;
    vc.fuelPerSecond = 0.1f;
    startAndWait(rt, vc);
    ASSERT_TRUE(vc.engineRunning());
    input.throttle = 1;
    run(rt, 0.5); // 0.05 burnt at full throttle
    EXPECT_FALSE(vc.engineRunning());
    EXPECT_EQ(stops, 1);
    // Exactly zero: the level must not end slightly below it when the last step asks for more than
    // is left.
    EXPECT_EQ(vc.fuel, 0);

    // An empty tank cranks but does not start, so there is nothing more to stop.
    vc.toggleEngine();
    // One second outlasts the start delay, so the attempt is over and has failed, rather than
    // still being under way.
    run(rt, 1);
    EXPECT_FALSE(vc.engineRunning());
    EXPECT_FALSE(vc.engineStarting());
    EXPECT_EQ(stops, 1);
}

TEST(EngineHooksTest, EachRuntimeRunsOnlyItsOwnHooks) {
    Runtime first, second;
    VehicleController& a = addBus(first);
    VehicleController& b = addBus(second);
    std::vector<std::string> calls;
    first.system<EngineHooks>().addEngineStopped([&](VehicleController& v) { calls.push_back(v.object().name() + " first"); });
    first.system<EngineHooks>().addEngineStartRequested([&](VehicleController&) { calls.push_back("start first"); });
    second.system<EngineHooks>().addEngineStopped([&](VehicleController&) { calls.push_back("stop second"); });
    // Without a delay the engine runs as soon as it is toggled, so two toggles make a full start
    // and stop without a frame in between.
    for (VehicleController* v : {&a, &b}) v->startupDelay = 0;

    b.toggleEngine(); // no start-requested hook in the second runtime
    b.toggleEngine();
    EXPECT_EQ(calls, std::vector<std::string>{"stop second"});
    a.toggleEngine();
    a.toggleEngine();
    // The stop hook adds the name of the vehicle it was given, \"Bus\" from the rig, which shows
    // that the hook receives the vehicle that stopped.
    EXPECT_EQ(calls, (std::vector<std::string>{"stop second", "start first", "Bus first"}));
}

TEST_F(VehicleControllerTest, BusStandsOnItsWheelsAndDrives100MetresOfRoad) {
    run(rt, 1);
    EXPECT_NEAR(bus.transform().position().y, 1.1f, 0.05f) << "wheel centres wheelDrop below the origin at rest";
    input.throttle = 1;
    run(rt, 1);
    EXPECT_NEAR(bus.transform().position().z, 0, 0.05f) << "no engine, no drive";

    startAndWait(rt, vc);
    // The clock starts once the engine runs, so the start delay is not counted. The 20 s limit
    // ends the loop for a bus that never gets there, and the checks below then fail instead of the
    // test hanging.
    double t0 = rt.time().time();
    while (bus.transform().position().z < 100 && rt.time().time() - t0 < 20) rt.frame(kStep);
    double took = rt.time().time() - t0;
    // The two limits allow an average speed between 30 km/h (100 m in 12 s) and 72 km/h (100 m in
    // 5 s).
    EXPECT_LT(took, 12) << "100 m from a standstill";
    EXPECT_GT(took, 5) << "a 10 t bus does not leap";
    Vec3 p = bus.transform().position();
    EXPECT_NEAR(p.x, 0, 0.5f);
    EXPECT_NEAR(p.y, 1.1f, 0.15f);
    EXPECT_GT(vc.speedKmh(), 40);
    EXPECT_GE(vc.gear(), 2) << "the gearbox shifted up";
    // A dot product of 0.99 allows a lean of about 8 degrees.
    EXPECT_GT(Vec3::dot(bus.transform().up(), Vec3::up()), 0.99f);
}

TEST_F(VehicleControllerTest, SteeringTurnsTheBusRightForPositiveInput) {
    startAndWait(rt, vc);
    input.throttle = 0.6f;
    run(rt, 2);
    input.steering = 1;
    run(rt, 4);
    // The turn has to stay under 180 degrees, where headingDegrees jumps to negative values and
    // this check would fail. Mind that when changing the throttle or the times above.
    float heading = headingDegrees(bus.transform());
    EXPECT_GT(heading, 45) << "turned towards +X";
    EXPECT_GT(vc.steeringAngle(), 10);
    EXPECT_GT(Vec3::dot(bus.transform().up(), Vec3::up()), 0.97f) << "still on its wheels";
}

TEST_F(VehicleControllerTest, BrakeToAStandstillThenHoldingItReversesAndThrottleGoesForward) {
    startAndWait(rt, vc);
    input.throttle = 1;
    run(rt, 2);
    ASSERT_GT(vc.speedKmh(), 10);
    input.throttle = 0;
    input.brake = 1;
    run(rt, 1);
    // One second at 4 m/s2 takes off about 14 km/h. The bus is still in first gear here, as
    // reverse comes only with the pedal held on after it has stopped.
    EXPECT_LT(vc.speedKmh(), 10) << "braking at about 4 m/s2";
    EXPECT_EQ(vc.gear(), 1);
    run(rt, 3);
    EXPECT_EQ(vc.gear(), -1);
    EXPECT_LT(vc.speedKmh(), -5) << "rolling backwards under the brake pedal";
    // Taken while the bus still rolls backwards. It may go back further before the throttle takes
    // hold, and must then make up that ground to pass the check on z.
    float z = bus.transform().position().z;
    input.brake = 0;
    input.throttle = 1;
    run(rt, 3);
    EXPECT_GE(vc.gear(), 1);
    EXPECT_GT(vc.speedKmh(), 5);
    EXPECT_GT(bus.transform().position().z, z);
}

TEST_F(VehicleControllerTest, InactiveDrivingControlsLeaveTheBusWithoutInput) {
    startAndWait(rt, vc);
    // The vehicle gets its pedals and steering through these controls, so the full throttle and
    // lock set on the input below must not reach it.
    vc.controls->object().setActive(false);
    input.throttle = 1;
    input.steering = 1;
    run(rt, 2);
    EXPECT_NEAR(vc.speedKmh(), 0, 0.5f);
    EXPECT_EQ(vc.steeringAngle(), 0);
    // The engine key is not: like the dashboard's engine button it still toggles the player's
    // bus (the petrol pump asks for the engine off while the controls are away).
    input.press("engine");
    rt.frame(kStep);
    EXPECT_FALSE(vc.engineRunning());
    startAndWait(rt, vc);

    // The input still holds full throttle from above, so bringing the controls back is enough to
    // make the bus drive off.
    vc.controls->object().setActive(true);
    run(rt, 1);
    EXPECT_GT(vc.speedKmh(), 3);
}

TEST_F(VehicleControllerTest, DashboardButtonTogglesTheRunningPlayerVehicle) {
    // With no delay a click takes effect at once, so the clicks below need no frames between them.
    vc.startupDelay = 0;
    // A second vehicle with the player's tag, but on an inactive object: the buttons must pass it
    // over.
    SceneObject& decoy = rt.createObject("Parked");
    decoy.setTag(kPlayerTag);
    decoy.setActive(false);
    decoy.addComponent<VehicleController>();
    SceneObject& panel = rt.createObject("Dashboard");
    // No action is set here, so this button relies on the engine being the default one.
    auto& engine = panel.addComponent<DashboardButton>();
    auto& brake = panel.addChild("Handbrake").addComponent<DashboardButton>();
    brake.action = DashboardButton::Action::Handbrake;
    rt.frame(kStep);

    EXPECT_EQ(engine.target(), &vc);
    engine.click();
    EXPECT_TRUE(vc.engineRunning());
    engine.click();
    EXPECT_FALSE(vc.engineRunning());
    brake.click();
    EXPECT_TRUE(vc.parkingBrake());
    EXPECT_FALSE(decoy.getComponent<VehicleController>()->parkingBrake());
}

TEST_F(VehicleControllerTest, PublishesItsWheelsForTheWindowWhileItRuns) {
    rt.frame(kStep);
    ASSERT_EQ(bus.getComponents<WheelSet>().size(), 1u) << "added when the vehicle woke";
    const WheelSet& set = *bus.getComponent<WheelSet>();
    EXPECT_TRUE(set.shown);
    EXPECT_FALSE(set.ownRenderers);
    ASSERT_EQ(set.wheels.size(), 4u);
    // Front left, front right, rear left, rear right of a 2.2 m track and a 6 m wheelbase.
    const Vec3 centres[4] = {{-1.1f, -0.6f, 3}, {1.1f, -0.6f, 3}, {-1.1f, -0.6f, -3}, {1.1f, -0.6f, -3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Vec3::distance(set.wheels[size_t(i)].centre, centres[i]), 0, 1e-6) << i;
        EXPECT_EQ(set.wheels[size_t(i)].radius, 0.5f);
    }

    startAndWait(rt, vc);
    input.throttle = 1;
    input.steering = -1;
    run(rt, 1);
    ASSERT_LT(vc.steeringAngle(), -5);
    for (int i = 0; i < 4; ++i) {
        const WheelPose& w = set.wheels[size_t(i)];
        // Wheels 0 and 1 are the front pair and take the steering angle; the rear pair stays
        // straight.
        EXPECT_EQ(w.steerDeg, i < 2 ? vc.steeringAngle() : 0) << i;
        EXPECT_FLOAT_EQ(w.spinDeg, vc.wheelSpin(i) * kRadToDeg) << i;
        // Only the amount is checked, not the sign of the spin. With a radius of 0.5 m, 30 degrees
        // is about 0.26 m of road.
        EXPECT_GT(std::fabs(w.spinDeg), 30) << i << " rolled forward";
    }

    // A radius changed while the vehicle runs reaches the wheel set on the next frame, raised to
    // the lower limit.
    vc.wheelRadius = 0.01f;
    rt.frame(kStep);
    EXPECT_EQ(set.wheels[0].radius, 0.05f) << "the smallest wheel the vehicle builds";
    vc.setEnabled(false);
    // Hidden by the disabling itself, with no frame run in between.
    EXPECT_FALSE(set.shown);
    vc.setEnabled(true);
    rt.frame(kStep);
    EXPECT_TRUE(set.shown);
}

TEST(WheelSetTest, AVehicleKeepsAWheelSetItHasAndNoticesWheelObjectsOfItsOwn) {
    Runtime rt;
    SceneObject& plain = rt.createObject("Plain");
    plain.addChild("Body").addChild("Seats");
    plain.addComponent<VehicleController>();
    SceneObject& modelled = rt.createObject("Modelled");
    // Kept inactive while it is put together, so that the vehicle wakes with its wheel set and its
    // wheel objects already in place.
    modelled.setActive(false);
    WheelSet& own = modelled.addComponent<WheelSet>();
    modelled.addChild("Body").addChild("RearWHEEL_L");
    modelled.addComponent<VehicleController>();
    modelled.setActive(true);
    rt.frame(kStep);

    EXPECT_FALSE(plain.getComponent<WheelSet>()->ownRenderers);
    ASSERT_EQ(modelled.getComponents<WheelSet>().size(), 1u);
    EXPECT_TRUE(own.ownRenderers) << "a wheel two levels down, in any case";
    EXPECT_TRUE(own.shown);
}

TEST(DrivingControlsTest, SteeringEasesInAndReturnsFasterAndInactiveControlsPassNothing) {
    Runtime rt;
    auto& dc = rt.createObject("BusController").addComponent<DrivingControls>();
    rt.input().steering = 1;
    rt.input().throttle = 0.7f;
    for (int i = 0; i < 12; ++i) rt.frame(kStep);
    EXPECT_NEAR(dc.steering(), 0.5f, 1e-4) << "2.5 locks per second for 0.2 s";
    EXPECT_FLOAT_EQ(dc.throttle(), 0.7f);
    rt.input().steering = 0;
    for (int i = 0; i < 6; ++i) rt.frame(kStep);
    EXPECT_NEAR(dc.steering(), 0.1f, 1e-4) << "back at 4 locks per second";
    // This leaves the steering at about 0.14 (0.1 plus 2.5 / 60) and the throttle at 0.7, so the
    // zeros below come from the controls being inactive and not from easing back.
    rt.input().steering = 1;
    rt.frame(kStep);
    dc.object().setActive(false);
    EXPECT_EQ(dc.steering(), 0);
    EXPECT_EQ(dc.throttle(), 0);
}

TEST(ChaseCameraTest, SnapsBehindItsTargetAndFollowsSmoothly) {
    Runtime rt;
    SceneObject& target = rt.createObject("Bus");
    target.transform().setEulerAngles({0, 90, 0}); // facing +X
    SceneObject& camObj = rt.createObject("Camera");
    // Inactive until the target is set, so that the camera wakes with a target and takes its place
    // at once; the first check runs before any frame.
    camObj.setActive(false);
    auto& cam = camObj.addComponent<ChaseCamera>();
    cam.target = &target;
    camObj.setActive(true);
    EXPECT_NEAR(Vec3::distance(camObj.transform().position(), {-14, 5, 0}), 0, 1e-3);

    target.transform().setPosition({20, 0, 0});
    rt.frame(kStep);
    // The camera started at x = -14 and has 20 m to go, to x = 6. One frame may cover only a small
    // part of that.
    float firstStep = camObj.transform().position().x + 14;
    EXPECT_GT(firstStep, 0.5f);
    EXPECT_LT(firstStep, 3) << "eases, does not jump";
    for (int i = 0; i < 180; ++i) rt.frame(kStep);
    EXPECT_NEAR(Vec3::distance(camObj.transform().position(), {6, 5, 0}), 0, 0.01f);
    EXPECT_GT(Vec3::dot(camObj.transform().forward(), Vec3::right()), 0.9f) << "looks at the bus";
}

TEST(VehicleDeterminismTest, SameInputsGiveTheSameDriveBitForBit) {
    auto drive = [] {
        Runtime rt;
        addRoad(rt);
        VehicleController& vc = addBus(rt);
        vc.startupDelay = 0;
        vc.startEngine();
        rt.input().throttle = 1;
        run(rt, 1.5);
        rt.input().steering = -0.7f;
        run(rt, 1.5);
        const Transform& t = vc.transform();
        // Floats are compared exactly, without a tolerance. Each drive builds its own runtime, so
        // nothing carries over from the first to the second.
        return std::vector<float>{t.position().x, t.position().y, t.position().z, t.rotation().w,
                                  t.rotation().x, t.rotation().y, t.rotation().z, vc.speedKmh()};
    };
    std::vector<float> first = drive();
    EXPECT_EQ(drive(), first);
    // Two buses that never moved would also match, so this makes sure that the drive really
    // happened.
    EXPECT_LT(first[0], -1) << "turned left";
}

TEST(ChaseCameraTest, WithoutATargetFollowsWhicheverPlayerIsActive) {
    Runtime rt;
    // Tagged "Player" but no vehicle (a trigger's collider, say): not the player's bus.
    rt.createObject("Sensor").setTag(kPlayerTag);
    SceneObject& first = rt.createObject("Bus0");
    SceneObject& second = rt.createObject("Bus1");
    for (SceneObject* b : {&first, &second}) {
        b->setTag(kPlayerTag);
        b->addComponent<VehicleController>();
    }
    second.setActive(false);
    rt.find("Sensor")->transform().setPosition({-100, 0, 0});
    second.transform().setPosition({100, 0, 0});
    SceneObject& camObj = rt.createObject("Camera");
    camObj.addComponent<ChaseCamera>();
    rt.frame(kStep);
    // 14 m behind and 5 m above Bus0 at the origin, which faces +Z. Had the camera picked the
    // sensor, x would be -100.
    EXPECT_NEAR(Vec3::distance(camObj.transform().position(), {0, 5, -14}), 0, 1e-3);

    // The level swaps the bus: the camera cuts to the new one rather than sweeping across.
    first.setActive(false);
    second.setActive(true);
    rt.frame(kStep);
    // The whole 100 m is covered in one frame, which easing would not manage.
    EXPECT_NEAR(Vec3::distance(camObj.transform().position(), {100, 5, -14}), 0, 1e-3);
}

// The player's views of the bus: the chase camera's own place by default, closer behind in the
// near view, and in the cab at the driver's eye, fixed to the bus and looking along it.
TEST(ChaseCameraTest, TheChosenViewPlacesTheCameraAgainstTheBus) {
    Runtime rt;
    addRoad(rt);
    VehicleController& vc = addBus(rt, {0, 1.1f, 0});
    SceneObject& bus = vc.object();
    bus.transform().setEulerAngles({0, 90, 0}); // facing +X
    SceneObject& camObj = rt.createObject("Camera");
    auto& cam = camObj.addComponent<ChaseCamera>();
    rt.frame(kStep);
    // How far a point lies behind the bus, measured along its heading, so it works whichever way
    // the bus faces. With the bus at x = 0 facing +X, a camera at x = -14 gives 14; a point ahead
    // of the origin gives a negative number.
    auto behind = [&](const Vec3& c) { return Vec3::dot(bus.transform().position() - c, bus.transform().forward()); };
    const Vec3 chase = camObj.transform().position();
    EXPECT_NEAR(behind(chase), cam.distance, 0.2f);
    EXPECT_NEAR(chase.y - bus.transform().position().y, cam.height, 0.2f);

    rt.system<CameraView>().mode = CameraView::Mode::Near;
    // Time for the camera to settle at the nearer place before it is measured.
    run(rt, 4);
    const Vec3 near = camObj.transform().position();
    EXPECT_NEAR(behind(near), CameraView::kNearDistance, 0.3f);
    EXPECT_NEAR(near.y - bus.transform().position().y, CameraView::kNearHeight, 0.3f);

    rt.system<CameraView>().mode = CameraView::Mode::Cab;
    rt.frame(kStep);
    // The body is 2.5 m wide, 3 m high and 12 m long about (0, 1.5, 0): the eye is inside its
    // front left, below the roof.
    const Vec3 eye = bus.transform().inverseTransformPoint(camObj.transform().position());
    // In the bus's own space its left side is at x = -2.5 / 2, its roof at y = 1.5 + 3 / 2 and its
    // front at z = 12 / 2. The view's constants are measured inwards from these faces.
    EXPECT_NEAR(eye.x, -1.25f + CameraView::kCabInFromLeft, 0.01f);
    EXPECT_NEAR(eye.y, 3 - CameraView::kCabDownFromRoof, 0.01f);
    EXPECT_NEAR(eye.z, 6 - CameraView::kCabInFromFront, 0.01f);
    EXPECT_GT(Vec3::dot(camObj.transform().forward(), bus.transform().forward()), 0.99f) << "looks ahead along the bus";
    // Fixed to the bus: a turn of the bus turns the view at once.
    bus.transform().setEulerAngles({0, 180, 0});
    rt.frame(kStep);
    // The bus swung from 90 to 180 degrees, so a camera still looking along the old heading would
    // give a dot product near 0.
    EXPECT_GT(Vec3::dot(camObj.transform().forward(), bus.transform().forward()), 0.99f);

    // Back to the chase view: behind the bus again at once, not gliding out of the cab.
    rt.system<CameraView>().mode = CameraView::Mode::Chase;
    rt.frame(kStep);
    // In the cab the camera was ahead of the bus's origin, where behind is negative, so only a cut
    // can bring it to the full distance within one frame.
    EXPECT_NEAR(behind(camObj.transform().position()), cam.distance, 0.2f);
}
