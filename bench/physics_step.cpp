// One physics step of a level-sized world: a 10 t bus on a raycast vehicle, N static boxes and
// 20 trigger volumes, at N = 200, 800 and 3,200. The runtime's frame (the world built from a scene
// file) beside a twin of the same world in raw Bullet that does what the runtime's physics must do
// anyway: the same filtered, exact wheel ray, the same vehicle tuning and gearbox, the same pair
// filter and a contact scan that turns manifolds into entered / left reports. What remains between
// the two is the cost of our layer (change detection, transform sync, reports, component hooks).
// BM_RuntimeOverRaw times both in turns within one run and reports the ratio itself.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/MathConstants.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/internal/ExactRay.h"
#include "platform/scene/SceneFiles.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDef.h"
#include "platform/vehicle/VehicleTypes.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kTriggers = 20;
constexpr float kGravity = 9.81f;

// The bus drives a circle of about 49 m radius to the right of its start; the volumes stand on
// that circle, the boxes in a grid of 20 columns beside it (3,200 boxes reach 960 m).
constexpr float kCircle = 49;
btVector3 boxAt(int i) { return btVector3(float(i % 20) * 6 - 57, 1, 60 + float(i / 20) * 6); }
btVector3 triggerAt(int i) {
    float a = float(i) * 2 * rt::kPi / kTriggers;
    return btVector3(kCircle - kCircle * std::cos(a), 2, kCircle * std::sin(a));
}

// The bus of both worlds: object at y 1.1, centre of mass 0.5 m above it, one 2.5 x 3 x 12 box
// centred 1.5 m above the object; the vehicle as the scene gives it, the rest the defaults.
constexpr float kMass = 10000, kBusY = 1.1f, kComY = 0.5f, kTopKmh = 30;
const btVector3 kBusHalf(1.25f, 1.5f, 6), kBusCentre(0, 1.5f, 0);
constexpr float kThrottle = 1, kSteer = 0.4f;

// ---- raw Bullet -------------------------------------------------------------------------------

// What the bench calls a user pointer: enough to tell triggers, the chassis and the ids apart.
struct RawTag {
    int id;
    bool trigger;
};

// The wheel ray of the runtime's vehicle: exact on boxes, skipping the chassis, triggers and
// anything without contact response.
class RawGroundRay : public btVehicleRaycaster {
public:
    RawGroundRay(btCollisionWorld& world, btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Filter : rt::ExactRayCallback {
            Filter(const btVector3& a, const btVector3& b, const btCollisionObject& c) : ExactRayCallback(a, b), chassis(c) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == &chassis || !o->hasContactResponse()) return false;
                auto* tag = static_cast<const RawTag*>(o->getUserPointer());
                if (tag && tag->trigger) return false;
                return ExactRayCallback::needsCollision(proxy);
            }
            const btCollisionObject& chassis;
        } cb(from, to, chassis_);
        rt::rayTestExact(world_, from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btCollisionWorld& world_;
    btCollisionObject& chassis_;
};

// Touching pairs of consecutive steps, by ids, as the runtime tracks them: a new pair needs a
// point within 5 mm, a pair of the last step keeps touching with any point or, without one,
// while its shapes are within 2 cm.
struct RawContacts {
    struct Pair {
        int a, b;
        bool trigger;
        const btCollisionObject* oa;
        const btCollisionObject* ob;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b != o.b ? b < o.b : trigger < o.trigger; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
    };
    std::vector<Pair> previous, current;
    long entered = 0, stayed = 0, left = 0;

    bool touchedLastStep(const Pair& p) const { return std::binary_search(previous.begin(), previous.end(), p); }

    // The bus's compound has one child; static objects are plain boxes.
    static const btConvexShape* convexOf(const btCollisionObject* o, btTransform& pose) {
        pose = o->getWorldTransform();
        const btCollisionShape* s = o->getCollisionShape();
        if (!s->isCompound()) return static_cast<const btConvexShape*>(s);
        auto* c = static_cast<const btCompoundShape*>(s);
        pose = pose * c->getChildTransform(0);
        return static_cast<const btConvexShape*>(c->getChildShape(0));
    }

    static bool stillTouching(const Pair& p) {
        btGjkPairDetector::ClosestPointInput in;
        const btConvexShape* sa = convexOf(p.oa, in.m_transformA);
        const btConvexShape* sb = convexOf(p.ob, in.m_transformB);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver depth;
        btGjkPairDetector gjk(sa, sb, &simplex, &depth);
        btPointCollector out;
        gjk.getClosestPoints(in, out, nullptr);
        return out.m_hasResult && out.m_distance < 0.02f;
    }

    void scan(btCollisionDispatcher& dispatcher) {
        std::swap(previous, current);
        current.clear();
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            auto* ta = static_cast<const RawTag*>(m->getBody0()->getUserPointer());
            auto* tb = static_cast<const RawTag*>(m->getBody1()->getUserPointer());
            if (!ta || !tb) continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                bool trigger = ta->trigger || tb->trigger;
                Pair pair = ta->id < tb->id ? Pair{ta->id, tb->id, trigger, m->getBody0(), m->getBody1()}
                                            : Pair{tb->id, ta->id, trigger, m->getBody1(), m->getBody0()};
                if (m->getContactPoint(p).getDistance() > 0.005f && !touchedLastStep(pair)) continue;
                current.push_back(pair);
                break;
            }
        }
        std::sort(current.begin(), current.end());
        current.erase(std::unique(current.begin(), current.end()), current.end());
        // Pairs of the last step without a point now: a closest-points test decides.
        for (const Pair& p : previous)
            if (!std::binary_search(current.begin(), current.end(), p) && stillTouching(p)) current.push_back(p);
        std::sort(current.begin(), current.end());
        for (const Pair& p : current) (touchedLastStep(p) ? stayed : entered)++;
        for (const Pair& p : previous) left += !std::binary_search(current.begin(), current.end(), p);
    }
};

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<RawTag>> tags;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<RawGroundRay> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    RawContacts contacts;
    rt::VehicleDef def;

    RawTag* tag(bool trigger) {
        tags.push_back(std::make_unique<RawTag>(RawTag{int(tags.size()), trigger}));
        return tags.back().get();
    }

    // Static solids and volumes are plain collision objects that never meet each other, as the
    // runtime places them.
    void addStatic(const btVector3& half, const btVector3& at, bool trigger) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        auto* box = static_cast<btBoxShape*>(shapes.back().get());
        box->setMargin(std::min(btScalar(0.04), half[half.minAxis()] * btScalar(0.2)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(box);
        o->setUserPointer(tag(trigger));
        btTransform t = btTransform::getIdentity();
        t.setOrigin(at);
        o->setWorldTransform(t);
        o->setInterpolationWorldTransform(t);
        o->setFriction(0.6f);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
    }

    explicit RawWorld(int boxes) {
        world.setGravity(btVector3(0, -kGravity, 0));
        world.setForceUpdateAllAabbs(false);
        addStatic(btVector3(200, 0.5f, 200), btVector3(0, -0.5f, 0), false);
        for (int i = 0; i < boxes; ++i) addStatic(btVector3(1, 1, 1), boxAt(i), false);
        for (int i = 0; i < kTriggers; ++i) addStatic(btVector3(3, 2, 3), triggerAt(i), true);

        // The body's frame at the centre of mass; its box in that frame.
        compound = std::make_unique<btCompoundShape>(false);
        shapes.push_back(std::make_unique<btBoxShape>(kBusHalf));
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), kBusCentre - btVector3(0, kComY, 0)), shapes.back().get());
        compound->recalculateLocalAabb();
        btVector3 inertia;
        compound->calculateLocalInertia(kMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, compound.get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(0, kBusY + kComY, 0));
        chassis = std::make_unique<btRigidBody>(info);
        chassis->setUserPointer(tag(false));
        chassis->setFriction(0.6f);
        chassis->setDamping(0, 1 - std::exp(-0.05f));
        world.addRigidBody(chassis.get());
        chassis->forceActivationState(DISABLE_DEACTIVATION);

        def.maxSpeedKmh = kTopKmh;
        const rt::VehicleDef& s = def;
        raycaster = std::make_unique<RawGroundRay>(world, *chassis);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = s.suspensionStiffness;
        tuning.m_suspensionDamping = s.suspensionDamping;
        tuning.m_suspensionCompression = s.suspensionCompression;
        tuning.m_maxSuspensionTravelCm = s.suspensionTravel * 100;
        tuning.m_frictionSlip = s.frictionSlip;
        tuning.m_maxSuspensionForce = std::max(6000.f, kMass * kGravity * 10);
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        float y = -s.wheelDrop + s.suspensionTravel - kGravity / (4 * s.suspensionStiffness);
        float x = s.trackWidth / 2, z = s.wheelBase / 2;
        const btVector3 mounts[4] = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
        for (int i = 0; i < 4; ++i) {
            btWheelInfo& w = vehicle->addWheel(mounts[i] - btVector3(0, kComY, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               s.suspensionTravel, s.wheelRadius, tuning, i < 2);
            w.m_rollInfluence = 0.1f;
        }
        vehicle->resetSuspension();
        world.addAction(vehicle.get());
    }

    // The runtime's gearbox and steering at full throttle.
    void drive() {
        const rt::VehicleDef& s = def;
        float kmh = vehicle->getCurrentSpeedKmHour();
        float band = s.maxSpeedKmh / float(s.gearCount);
        int gear = std::clamp(1 + int(std::max(0.f, kmh) / band), 1, s.gearCount);
        float force = kThrottle * s.maxEngineForce * std::max(0.2f, 1 - 0.12f * float(gear - 1)) *
                      std::clamp((s.maxSpeedKmh - kmh) / (0.1f * s.maxSpeedKmh), 0.f, 1.f);
        for (int w = 0; w < 4; ++w) vehicle->applyEngineForce(w >= 2 ? force / 2 : 0, w);
        float brake = force == 0 ? 0.015f * kMass * kGravity : 0;
        for (int w = 0; w < 4; ++w) vehicle->setBrake(brake * kStep / 4, w);
        float lock = s.maxSteerAngle * (1 - 0.5f * std::min(1.f, std::fabs(kmh) / s.maxSpeedKmh));
        for (int w = 0; w < 2; ++w) vehicle->setSteeringValue(kSteer * lock * rt::kPi / 180, w);
    }

    void step() {
        drive();
        world.stepSimulation(kStep, 0);
        contacts.scan(dispatcher);
    }
};

// ---- the runtime, from a scene file -----------------------------------------------------------

std::string vec(const btVector3& v) {
    return "[" + std::to_string(v.x()) + ", " + std::to_string(v.y()) + ", " + std::to_string(v.z()) + "]";
}

std::string benchScene(int boxes) {
    std::string objects = R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [400, 1, 400]}]},
      {"name": "BusController", "components": [{"type": "DrivingControls"}]},
      {"name": "Bus", "tag": "Player", "position": [0, 1.1, 0], "components": [
        {"type": "RigidBody", "mass": 10000, "centerOfMass": [0, 0.5, 0]},
        {"type": "Collider", "size": [2.5, 3, 12], "center": [0, 1.5, 0]},
        {"type": "VehicleController", "controls": "BusController", "startupDelay": 0, "maxSpeedKmh": 30, "fuelPerSecond": 0}]})";
    for (int i = 0; i < boxes; ++i)
        objects += R"(, {"name": "Box)" + std::to_string(i) + R"(", "position": )" + vec(boxAt(i)) +
                   R"(, "components": [{"type": "Collider", "size": [2, 2, 2]}]})";
    for (int i = 0; i < kTriggers; ++i)
        objects += R"(, {"name": "Volume)" + std::to_string(i) + R"(", "position": )" + vec(triggerAt(i)) +
                   R"(, "components": [{"type": "Collider", "size": [6, 4, 6], "isTrigger": true}]})";
    return R"({"format": 1, "objects": [)" + objects + "]}";
}

struct RuntimeWorld {
    rt::TypeRegistry registry;
    rt::Runtime runtime;
    rt::VehicleController* bus = nullptr;
    int entries = 0;

    explicit RuntimeWorld(int boxes) {
        namespace fs = std::filesystem;
        fs::path root = fs::temp_directory_path() / ("busgame_bench_physics_" + std::to_string(boxes));
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "assets");
        std::ofstream(root / "scenes" / "PhysicsBench.json") << benchScene(boxes);
        rt::registerPhysicsTypes(registry);
        rt::registerVehicleTypes(registry);
        rt::SceneFiles files(root.string(), registry);
        runtime.installScene(files.buildFromFile((root / "scenes" / "PhysicsBench.json").string()));
        fs::remove_all(root);
        bus = runtime.find("Bus")->getComponent<rt::VehicleController>();
        bus->startEngine();
        runtime.input().throttle = kThrottle;
        runtime.input().steering = kSteer;
        // A component that counts entries, as game code listening to the volumes would.
        struct Count : rt::Component {
            int* entries;
            explicit Count(int* e) : entries(e) {}
            void triggerEntered(const rt::Contact&) override { ++*entries; }
        };
        runtime.find("Bus")->addComponent<Count>(&entries);
    }
    void frame() { runtime.frame(kStep); }
};

constexpr int kWarmUp = 120; // two seconds: the bus has settled and is driving

void BM_RawStep(benchmark::State& state) {
    RawWorld w(int(state.range(0)));
    for (int i = 0; i < kWarmUp; ++i) w.step();
    for (auto _ : state) w.step();
    state.counters["kmh"] = w.vehicle->getCurrentSpeedKmHour();
    state.counters["entries"] = double(w.contacts.entered);
}
BENCHMARK(BM_RawStep)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);

void BM_RuntimeFrame(benchmark::State& state) {
    RuntimeWorld w(int(state.range(0)));
    for (int i = 0; i < kWarmUp; ++i) w.frame();
    for (auto _ : state) w.frame();
    state.counters["kmh"] = w.bus->speedKmh();
    state.counters["entries"] = w.entries;
}
BENCHMARK(BM_RuntimeFrame)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);

// Both worlds side by side, a raw step and a runtime frame in turn, so that the ratio is paired
// against the noise of a shared machine. The time shown is the runtime frame's.
void BM_RuntimeOverRaw(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    RawWorld raw(int(state.range(0)));
    RuntimeWorld run(int(state.range(0)));
    for (int i = 0; i < kWarmUp; ++i) {
        raw.step();
        run.frame();
    }
    double rawSeconds = 0, runSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        raw.step();
        auto t1 = Clock::now();
        run.frame();
        auto t2 = Clock::now();
        rawSeconds += std::chrono::duration<double>(t1 - t0).count();
        double frame = std::chrono::duration<double>(t2 - t1).count();
        runSeconds += frame;
        state.SetIterationTime(frame);
    }
    double n = double(state.iterations());
    state.counters["raw_us"] = rawSeconds / n * 1e6;
    state.counters["runtime_us"] = runSeconds / n * 1e6;
    state.counters["ratio"] = rawSeconds > 0 ? runSeconds / rawSeconds : 0;
    state.counters["kmh_raw"] = raw.vehicle->getCurrentSpeedKmHour();
    state.counters["kmh_runtime"] = run.bus->speedKmh();
}
BENCHMARK(BM_RuntimeOverRaw)->Arg(200)->Arg(800)->Arg(3200)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
