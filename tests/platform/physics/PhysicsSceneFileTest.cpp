/*
 * Loads scenes from JSON text and checks that component settings land in their objects, that a
 * loaded scene runs, and that bad values are refused with a message that helps. The fixture fills
 * a type registry, and load() wraps a list of objects in a scene document before handing it to
 * SceneLoader. One test inspects the loaded scene and then moves it into a Runtime to drive the
 * bus; another compares whole definitions without running a frame; the last goes through
 * errorOf(), which turns the loader's exception into text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneLoader.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTypes.h"

using namespace rt;

namespace {

class PhysicsSceneFileTest : public ::testing::Test {
protected:
    // The scene text refers to component types by name, so all four groups have to be in the
    // registry before a load.
    PhysicsSceneFileTest() {
        registerPhysicsTypes(registry);
        registerVehicleTypes(registry);
        registerSplineTypes(registry);
        registerUiTypes(registry);
    }
    // The objects come from the text passed in; the path given here is the one the error messages
    // are expected to name.
    std::unique_ptr<Scene> load(const std::string& objects) {
        return SceneLoader(registry, ::testing::TempDir())
            .load(R"({"format": 1, "objects": )" + objects + "}", "scenes/Test.json", "Test");
    }
    // An empty result means the scene loaded, which makes the caller's searches for a message
    // fail.
    std::string errorOf(const std::string& objects) {
        try {
            load(objects);
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        return "";
    }
    TypeRegistry registry;
};

} // namespace

TEST_F(PhysicsSceneFileTest, ABusSceneLoadsWithEveryKitComponentAndRuns) {
    auto scene = load(R"([
      {"name": "Road", "position": [0, -0.5, 100], "components": [{"type": "Collider", "size": [40, 1, 300]}]},
      {"name": "BusController", "components": [{"type": "DrivingControls", "steerRate": 3}]},
      {"name": "Bus", "tag": "Player", "position": [0, 1.1, 0], "components": [
        {"type": "RigidBody", "mass": 10000, "centerOfMass": [0, 0.5, 0], "constraints": ["freezeRotationY", "freezePositionX"]},
        {"type": "Collider", "shape": "box", "size": [2.5, 3, 12], "center": [0, 1.5, 0], "friction": 0.4},
        {"type": "VehicleController", "controls": "BusController", "startupDelay": 0, "maxSpeedKmh": 60, "gearCount": 4}]},
      {"name": "Volume", "position": [0, 1, 30], "components": [{"type": "Collider", "shape": "cylinder", "isTrigger": true, "size": [6, 4, 0]}]},
      {"name": "Rock", "position": [10, 3, 0], "components": [
        {"type": "RigidBody", "isKinematic": true, "constraints": []}, {"type": "Collider", "shape": "sphere"}]},
      {"name": "Path", "children": [{"name": "A", "position": [20, 0.75, 0]}, {"name": "B", "position": [20, 0.75, 100]}]},
      {"name": "Car", "components": [{"type": "SplineFollower", "points": ["Path/A", "Path/B"], "closed": false, "speed": 4}]},
      {"name": "Camera", "components": [{"type": "ChaseCamera", "target": "Bus", "distance": 10}]},
      {"name": "StartStop", "components": [
        {"type": "DashboardButton", "action": "engine"},
        {"type": "Button", "label": "Engine", "onClick": {"target": "StartStop", "component": "DashboardButton", "operation": "click"}}]}
    ])");
    // The references to the bus and its components are still used after the scene moves into the
    // Runtime, so installing it must keep the same objects alive. The scene pointer itself must
    // not be used after that move; later lookups go through rt.find().
    SceneObject& bus = *scene->find("Bus");
    auto& rb = *bus.getComponent<RigidBody>();
    EXPECT_EQ(rb.constraints(), unsigned(RigidBody::FreezeRotationY | RigidBody::FreezePositionX));
    EXPECT_FLOAT_EQ(rb.mass, 10000);
    auto& vc = *bus.getComponent<VehicleController>();
    // The scene text names an object; the loader must turn that into the DrivingControls component
    // on it.
    EXPECT_EQ(vc.controls.get(), scene->find("BusController")->getComponent<DrivingControls>());
    EXPECT_EQ(vc.gearCount, 4);
    EXPECT_TRUE(scene->find("Volume")->getComponent<Collider>()->isTrigger);
    EXPECT_EQ(scene->find("Volume")->getComponent<Collider>()->shape, Collider::Shape::Cylinder);
    EXPECT_TRUE(scene->find("Rock")->getComponent<RigidBody>()->isKinematic());
    EXPECT_EQ(scene->find("Car")->getComponent<SplineFollower>()->points.size(), 2u);

    Runtime rt;
    std::vector<std::string> warnings;
    // Set before the scene goes in, and keeps each line whatever its level, so the check at the
    // end fails on any message logged from installation onwards.
    rt.log().setSink([&](Log::Level, const std::string& l) { warnings.push_back(l); });
    rt.installScene(std::move(scene));
    SceneObject& button = *rt.find("StartStop");
    // The click goes through the Button's onClick to the DashboardButton; with a startupDelay of 0
    // one frame is then enough for the engine to run.
    EXPECT_TRUE(button.getComponent<Button>()->click());
    rt.frame(1.0 / 60);
    EXPECT_TRUE(vc.engineRunning()) << "the button's click reached the Player bus";
    // Full throttle for 120 frames of 1/60 s, 2 s in all, has to move the bus more than 3 along z
    // from its start at 0.
    rt.input().throttle = 1;
    for (int i = 0; i < 120; ++i) rt.frame(1.0 / 60);
    EXPECT_GT(bus.transform().position().z, 3);
    EXPECT_NEAR(bus.transform().position().x, 0, 1e-4) << "frozen along X";
    EXPECT_NEAR(rt.find("Rock")->transform().position().y, 3, 1e-5) << "held";
    // One frame after the click and 120 under throttle make 121, so at speed 4 the car has gone 4
    // * 121 / 60, about 8.07, from A at z = 0 towards B.
    EXPECT_NEAR(rt.find("Car")->transform().position().z, 4 * 121 / 60.0, 0.1);
    // A cylinder reads only the diameter and height of its size.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Each setting of the three definitions has its scene field, under its long-standing name.
TEST_F(PhysicsSceneFileTest, EverySettingLoadsFromItsFieldIntoTheDefinition) {
    auto scene = load(R"([{"name": "Bus", "components": [
        {"type": "RigidBody", "mass": 9000, "useGravity": false, "drag": 0.1, "angularDrag": 0.2,
         "centerOfMass": [0, 0.5, 1], "isKinematic": true, "constraints": ["freezeRotationY"]},
        {"type": "Collider", "shape": "capsule", "size": [1, 3, 1], "center": [0, 1.5, 0], "isTrigger": true,
         "friction": 0.3, "restitution": 0.4},
        {"type": "VehicleController", "wheelRadius": 0.45, "wheelBase": 5.5, "axleCentre": -0.5, "trackWidth": 2.1,
         "wheelDrop": 0.7, "maxEngineForce": 20000, "maxBrakeForce": 30000, "maxSteerAngle": 30, "maxSpeedKmh": 70,
         "suspensionStiffness": 25, "suspensionDamping": 4, "suspensionCompression": 2, "suspensionTravel": 0.3,
         "frictionSlip": 2, "startupDelay": 0.5, "fuelCapacity": 80, "fuel": 60, "fuelPerSecond": 0.2, "gearCount": 4}]}])");
    SceneObject& bus = *scene->find("Bus");

    // Some names differ between scene and definition: isKinematic fills kinematic, and constraints
    // fills the bits of frozenAxes. A field the loader skipped would stay at its default and break
    // the equality, but only if the value used here differs from that default; keep it so when
    // changing the numbers.
    RigidBodyDef body;
    body.mass = 9000, body.useGravity = false, body.drag = 0.1f, body.angularDrag = 0.2f, body.centerOfMass = {0, 0.5f, 1};
    body.kinematic = true, body.frozenAxes.bits = RigidBody::FreezeRotationY;
    EXPECT_TRUE(bus.getComponent<RigidBody>()->def() == body);

    ColliderDef shape;
    shape.shape = ColliderDef::Shape::Capsule, shape.size = {1, 3, 1}, shape.center = {0, 1.5f, 0}, shape.isTrigger = true;
    shape.friction = 0.3f, shape.restitution = 0.4f;
    EXPECT_TRUE(bus.getComponent<Collider>()->def() == shape);

    VehicleDef v;
    v.wheelRadius = 0.45f, v.wheelBase = 5.5f, v.axleCentre = -0.5f, v.trackWidth = 2.1f, v.wheelDrop = 0.7f;
    v.maxEngineForce = 20000, v.maxBrakeForce = 30000, v.maxSteerAngle = 30, v.maxSpeedKmh = 70;
    v.suspensionStiffness = 25, v.suspensionDamping = 4, v.suspensionCompression = 2, v.suspensionTravel = 0.3f;
    v.frictionSlip = 2, v.startupDelay = 0.5f, v.fuelCapacity = 80, v.fuel = 60, v.fuelPerSecond = 0.2f, v.gearCount = 4;
    EXPECT_TRUE(bus.getComponent<VehicleController>()->def() == v);
}

TEST_F(PhysicsSceneFileTest, BadValuesNameTheFieldAndWhatWasExpected) {
    struct Case {
        const char* what;
        std::string component;
        std::string message;
    };
    // Each message is a fragment to be found in the error, not the whole text. In the last case
    // the controls point at the object itself, which exists, so the failure is about the component
    // and not about an unknown object.
    for (const Case& c : {
             Case{"unknown constraint", R"({"type": "RigidBody", "constraints": ["freezeX"]})",
                  "unknown constraint \"freezeX\"; expected one of \"freezePositionX\""},
             Case{"constraints not a list", R"({"type": "RigidBody", "constraints": "freezeAll"})", "a list of constraint names"},
             Case{"unknown shape", R"({"type": "Collider", "shape": "cone"})", "one of \"box\" \"sphere\" \"capsule\" \"cylinder\""},
             Case{"unknown button action", R"({"type": "DashboardButton", "action": "horn"})", "one of \"engine\" \"handbrake\""},
             Case{"controls without the component", R"({"type": "VehicleController", "controls": "Thing"})",
                  "has no DrivingControls"},
         }) {
        SCOPED_TRACE(c.what);
        std::string e = errorOf(R"([{"name": "Thing", "components": [)" + c.component + "]}]");
        EXPECT_NE(e.find("scenes/Test.json"), std::string::npos) << e;
        EXPECT_NE(e.find("Thing"), std::string::npos) << e;
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
    }
}
