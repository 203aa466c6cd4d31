#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/internal/DynamicsWorld.h"

using namespace rt;

namespace {

// One Bullet world with a ground and a row of boxes dropped on it, turned a little each.
template <class World>
struct Town {
    Town() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        ground = std::make_unique<btRigidBody>(0, nullptr, &groundShape);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(ground.get());
        for (int i = 0; i < 6; ++i) {
            btVector3 inertia;
            boxShape.calculateLocalInertia(2, inertia);
            auto b = std::make_unique<btRigidBody>(2, nullptr, &boxShape, inertia);
            b->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f * float(i)), btVector3(float(i) * 1.5f, 1 + 0.2f * float(i), 0)));
            b->setDamping(0.05f, 0.1f);
            b->setSleepingThresholds(0.1f, 0.1f);
            world.addRigidBody(b.get());
            boxes.push_back(std::move(b));
        }
    }
    ~Town() {
        for (auto& b : boxes)
            if (b->isInWorld()) world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world;
    btBoxShape groundShape{btVector3(50, 0.5f, 50)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btRigidBody>> boxes;
};

bool sameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// Bit for bit: poses, predictions, velocities and sleep states.
void expectSame(const btRigidBody& bullet, const btRigidBody& ours, const std::string& where) {
    EXPECT_TRUE(sameBits(&bullet.getWorldTransform(), &ours.getWorldTransform(), sizeof(btTransform))) << where;
    EXPECT_TRUE(sameBits(&bullet.getInterpolationWorldTransform(), &ours.getInterpolationWorldTransform(), sizeof(btTransform)))
        << where;
    EXPECT_TRUE(sameBits(&bullet.getLinearVelocity(), &ours.getLinearVelocity(), sizeof(btVector3))) << where;
    EXPECT_TRUE(sameBits(&bullet.getAngularVelocity(), &ours.getAngularVelocity(), sizeof(btVector3))) << where;
    EXPECT_EQ(bullet.getActivationState(), ours.getActivationState()) << where;
}

} // namespace

// The boxes fall, settle and sleep; then each is disturbed in its own way while the others
// sleep on. Through it all the world that leaves the still bodies out must step exactly as
// Bullet's own, and must have left bodies out in each phase.
TEST(DynamicsWorldTest, StillBodiesStepAsBulletStepsThem) {
    Town<btDiscreteDynamicsWorld> bullet;
    Town<DynamicsWorld> ours;
    struct Disturbance {
        int step;
        const char* what;
        void (*apply)(std::vector<std::unique_ptr<btRigidBody>>&, btDiscreteDynamicsWorld&);
    };
    const Disturbance disturbances[] = {
        {400, "pushed", [](auto& b, auto&) { b[0]->applyCentralImpulse(btVector3(0, 0, 6)); b[0]->activate(); }},
        {600, "moved while asleep, not woken",
         [](auto& b, auto&) { b[1]->getWorldTransform().getOrigin() += btVector3(0, 0.001f, 0); }},
        {650, "given a speed while asleep, not woken", [](auto& b, auto&) { b[2]->setLinearVelocity(btVector3(0.5f, 0, 0)); }},
        {700, "taken out and put back",
         [](auto& b, auto& w) { w.removeRigidBody(b[3].get()); w.addRigidBody(b[3].get()); }},
        {750, "taken out for good", [](auto& b, auto& w) { w.removeRigidBody(b[4].get()); }},
        {800, "teleported and woken",
         [](auto& b, auto&) {
             b[5]->setWorldTransform(btTransform(btQuaternion(btVector3(1, 0, 0), 0.5f), btVector3(2, 3, 4)));
             b[5]->activate(true);
         }},
    };
    int leftOut = 0, leftOutAfterDisturbances = 0;
    for (int step = 0; step < 1100; ++step) {
        for (const Disturbance& d : disturbances)
            if (d.step == step) {
                d.apply(bullet.boxes, bullet.world);
                d.apply(ours.boxes, ours.world);
            }
        bullet.world.stepSimulation(btScalar(1) / 60, 0);
        ours.world.stepSimulation(btScalar(1) / 60, 0);
        leftOut += ours.world.lastStillBodies();
        if (step > 800) leftOutAfterDisturbances += ours.world.lastStillBodies();
        for (size_t i = 0; i < bullet.boxes.size(); ++i)
            expectSame(*bullet.boxes[i], *ours.boxes[i], "box " + std::to_string(i) + " after step " + std::to_string(step));
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(leftOut, 1000);
    EXPECT_GT(leftOutAfterDisturbances, 0);
    for (auto& b : ours.boxes)
        if (b->isInWorld()) EXPECT_EQ(b->getActivationState(), ISLAND_SLEEPING) << "the boxes sleep again at the end";
}

// Bullet's count of continuous-collision sweeps, a global of its dynamics world.
extern int gNumClampedCcdMotions;

namespace {

// Balls thrown fast at a thin wall beside a row of boxes at rest: the first two sweep for
// continuous collision (one with a threshold it never passes), the third does not.
template <class World>
struct Range {
    Range() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        add(0, &floorShape, btVector3(0, -0.5f, 0));
        add(0, &wallShape, btVector3(20, 2, 0));
        for (int i = 0; i < 4; ++i) add(2, &boxShape, btVector3(-3, 0.5f, float(i) * 1.5f));
        const float thresholds[] = {0.01f, 5.f, 0};
        for (int i = 0; i < 3; ++i) {
            btRigidBody& ball = add(1, &ballShape, btVector3(0, 1 + float(i), float(i) - 1));
            ball.setLinearVelocity(btVector3(90, 0, 0));
            ball.setCcdMotionThreshold(thresholds[i]);
            ball.setCcdSweptSphereRadius(0.04f);
        }
    }
    ~Range() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    btRigidBody& add(float mass, btCollisionShape* shape, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto b = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
        b->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.1f * float(bodies.size())), at));
        b->setSleepingThresholds(0.1f, 0.1f);
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
        return *bodies.back();
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world;
    btBoxShape floorShape{btVector3(50, 0.5f, 50)};
    btBoxShape wallShape{btVector3(0.02f, 2, 5)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ballShape{0.05f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// Every manifold of the dispatcher, predictive ones included, in its order: the two objects'
// places and every point's distance and positions.
std::vector<float> manifolds(btCollisionDispatcher& d, const std::vector<std::unique_ptr<btRigidBody>>& bodies) {
    auto place = [&](const btCollisionObject* o) {
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].get() == o) return float(i);
        return -1.f;
    };
    std::vector<float> out;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        out.insert(out.end(), {place(m->getBody0()), place(m->getBody1()), float(m->getNumContacts())});
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            out.insert(out.end(), {pt.getDistance(), pt.m_positionWorldOnA.x(), pt.m_positionWorldOnB.x(), pt.m_normalWorldOnB.x()});
        }
    }
    return out;
}

} // namespace

// The sweeps of continuous collision happen for the bodies that ask for them, the same
// sweeps and the same predictive contacts as Bullet's, with and without continuous collision.
TEST(DynamicsWorldTest, PredictiveContactsAsBulletMakesThem) {
    for (bool continuous : {true, false}) {
        Range<btDiscreteDynamicsWorld> bullet;
        Range<DynamicsWorld> ours;
        bullet.world.getDispatchInfo().m_useContinuous = continuous;
        ours.world.getDispatchInfo().m_useContinuous = continuous;
        int bulletSweeps = 0, ourSweeps = 0;
        for (int step = 0; step < 300; ++step) {
            int before = gNumClampedCcdMotions;
            bullet.world.stepSimulation(btScalar(1) / 60, 0);
            bulletSweeps += gNumClampedCcdMotions - before;
            before = gNumClampedCcdMotions;
            ours.world.stepSimulation(btScalar(1) / 60, 0);
            ourSweeps += gNumClampedCcdMotions - before;
            std::string where = std::string(continuous ? "continuous" : "discrete") + ", after step " + std::to_string(step);
            for (size_t i = 0; i < bullet.bodies.size(); ++i) {
                expectSame(*bullet.bodies[i], *ours.bodies[i], "body " + std::to_string(i) + ", " + where);
                EXPECT_EQ(bullet.bodies[i]->getHitFraction(), ours.bodies[i]->getHitFraction()) << where;
            }
            std::vector<float> a = manifolds(bullet.dispatcher, bullet.bodies), b = manifolds(ours.dispatcher, ours.bodies);
            EXPECT_TRUE(a.size() == b.size() && sameBits(a.data(), b.data(), a.size() * sizeof(float))) << where;
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_EQ(bulletSweeps, ourSweeps);
        if (continuous) EXPECT_GT(ourSweeps, 0) << "the fast ball sweeps";
        if (continuous) EXPECT_LT(ours.bodies[6]->getWorldTransform().getOrigin().x(), 20) << "the wall stops the ball that sweeps";
    }
}
