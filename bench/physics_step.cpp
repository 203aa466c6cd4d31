// One physics step of a level-sized world: a 10 t bus on a raycast vehicle, 200 static boxes and
// 20 trigger volumes. Raw Bullet (the floor) beside one frame of the runtime with the same
// world built from a scene file, so the cost of our layer (transform sync, contact reports,
// component updates) shows as the ratio of the two.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/MathConstants.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/SceneFiles.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTypes.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kBoxes = 200, kTriggers = 20;

// The bus drives a circle of about 49 m radius to the right of its start (7 degrees of lock
// on a 6 m wheelbase); the volumes stand on that circle, the boxes in a grid beside it.
constexpr float kCircle = 49;
btVector3 boxAt(int i) { return btVector3(float(i % 20) * 6 - 57, 1, 60 + float(i / 20) * 6); }
btVector3 triggerAt(int i) {
    float a = float(i) * 2 * rt::kPi / kTriggers;
    return btVector3(kCircle - kCircle * std::cos(a), 2, kCircle * std::sin(a));
}

// ---- raw Bullet -------------------------------------------------------------------------------

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    btRigidBody& addStatic(btCollisionShape* s, const btVector3& at) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        btRigidBody& ref = *body;
        world.addRigidBody(body.get());
        objects.push_back(std::move(body));
        return ref;
    }

    explicit RawWorld(bool tuned) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet refreshes every object's bounding box each step unless told not to; the
        // runtime tells it (and refreshes the static ones it moves itself).
        world.setForceUpdateAllAabbs(!tuned);
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200)));
        addStatic(shapes.back().get(), btVector3(0, -0.5f, 0));
        for (int i = 0; i < kBoxes; ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 1, 1)));
            addStatic(shapes.back().get(), boxAt(i));
        }
        for (int i = 0; i < kTriggers; ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(3, 2, 3)));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
            btTransform t = btTransform::getIdentity();
            t.setOrigin(triggerAt(i));
            o->setWorldTransform(t);
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }

        // The bus: its frame at the centre of mass, 0.5 m above the floor of its body.
        auto compound = std::make_unique<btCompoundShape>(false);
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(1.25f, 1.5f, 6)));
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)), shapes.back().get());
        btVector3 inertia;
        compound->calculateLocalInertia(10000, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(10000, nullptr, compound.get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(0, 1.6f, 0));
        shapes.push_back(std::move(compound));
        chassis = std::make_unique<btRigidBody>(info);
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_maxSuspensionForce = 1e6f;
        tuning.m_suspensionStiffness = 30;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        float y = -0.6f - 0.5f + 0.4f - 9.81f / 120;
        for (int i = 0; i < 4; ++i)
            vehicle->addWheel(btVector3(i % 2 ? 1.1f : -1.1f, y, i < 2 ? 3 : -3), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                              0.4f, 0.5f, tuning, i < 2);
        world.addAction(vehicle.get());
    }

    void drive() {
        float speed = vehicle->getCurrentSpeedKmHour();
        for (int w = 2; w < 4; ++w) vehicle->applyEngineForce(speed < 30 ? 15000 : 0, w);
        for (int w = 0; w < 2; ++w) vehicle->setSteeringValue(0.122f, w);
    }
};

// Argument 0: Bullet as it comes; 1: without the per-step refresh of static bounding boxes.
void BM_RawBulletStep(benchmark::State& state) {
    RawWorld w(state.range(0) != 0);
    for (int i = 0; i < 120; ++i) {
        w.drive();
        w.world.stepSimulation(kStep, 0);
    }
    for (auto _ : state) {
        w.drive();
        w.world.stepSimulation(kStep, 0);
    }
    state.counters["kmh"] = w.vehicle->getCurrentSpeedKmHour();
}
BENCHMARK(BM_RawBulletStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- the runtime, from a scene file -----------------------------------------------------------

std::string vec(const btVector3& v) {
    return "[" + std::to_string(v.x()) + ", " + std::to_string(v.y()) + ", " + std::to_string(v.z()) + "]";
}

std::string benchScene() {
    std::string objects = R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [400, 1, 400]}]},
      {"name": "BusController", "components": [{"type": "DrivingControls"}]},
      {"name": "Bus", "tag": "Player", "position": [0, 1.1, 0], "components": [
        {"type": "RigidBody", "mass": 10000, "centerOfMass": [0, 0.5, 0]},
        {"type": "Collider", "size": [2.5, 3, 12], "center": [0, 1.5, 0]},
        {"type": "VehicleController", "controls": "BusController", "startupDelay": 0, "maxSpeedKmh": 30, "fuelPerSecond": 0}]})";
    for (int i = 0; i < kBoxes; ++i)
        objects += R"(, {"name": "Box)" + std::to_string(i) + R"(", "position": )" + vec(boxAt(i)) +
                   R"(, "components": [{"type": "Collider", "size": [2, 2, 2]}]})";
    for (int i = 0; i < kTriggers; ++i)
        objects += R"(, {"name": "Volume)" + std::to_string(i) + R"(", "position": )" + vec(triggerAt(i)) +
                   R"(, "components": [{"type": "Collider", "size": [6, 4, 6], "isTrigger": true}]})";
    return R"({"format": 1, "objects": [)" + objects + "]}";
}

void BM_RuntimeFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "busgame_bench_physics";
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "assets");
    std::ofstream(root / "scenes" / "PhysicsBench.json") << benchScene();

    rt::TypeRegistry registry;
    rt::registerPhysicsTypes(registry);
    rt::registerVehicleTypes(registry);
    rt::SceneFiles files(root.string(), registry);
    rt::Runtime runtime;
    runtime.installScene(files.buildFromFile((root / "scenes" / "PhysicsBench.json").string()));
    auto* bus = runtime.find("Bus")->getComponent<rt::VehicleController>();
    bus->startEngine();
    runtime.input().throttle = 1;
    runtime.input().steering = 0.4f;
    for (int i = 0; i < 120; ++i) runtime.frame(kStep);
    struct Count : rt::Component {
        int* entries;
        explicit Count(int* e) : entries(e) {}
        void triggerEntered(const rt::Contact&) override { ++*entries; }
    };
    int entries = 0;
    runtime.find("Bus")->addComponent<Count>(&entries);
    for (auto _ : state) runtime.frame(kStep);
    state.counters["kmh"] = bus->speedKmh();
    state.counters["entries"] = entries;
    fs::remove_all(root);
}
BENCHMARK(BM_RuntimeFrame)->Unit(benchmark::kMicrosecond);

} // namespace
