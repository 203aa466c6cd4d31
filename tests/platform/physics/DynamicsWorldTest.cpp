/*
 * Steps a stock btDiscreteDynamicsWorld and rt::DynamicsWorld side by side through the same scenes
 * and demands the same bits after every step. The scenes are templates over the world type, so
 * both copies are built by the same code in the same order, on which Bullet's results depend.
 * Whatever a test changes, it changes in both copies before stepping them, and it returns at the
 * first step that differs, before later differences pile up. Counters checked at the end show that
 * the shortcuts and sweeps under test really took place.
 */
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
            // The boxes are 1 wide and a turned one reaches at most 0.71 from its middle, so at
            // 1.5 apart neighbours start clear of each other. Each starts 0.2 higher than the
            // last, so they land at different steps.
            b->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f * float(i)), btVector3(float(i) * 1.5f, 1 + 0.2f * float(i), 0)));
            b->setDamping(0.05f, 0.1f);
            b->setSleepingThresholds(0.1f, 0.1f);
            world.addRigidBody(b.get());
            boxes.push_back(std::move(b));
        }
    }
    ~Town() {
        // Members are destroyed in reverse order, bodies before the world, which would still hold
        // pointers to them; so they leave it here. Box 4 may be out already, taken by a
        // disturbance.
        for (auto& b : boxes)
            if (b->isInWorld()) world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }

    // The world is given pointers to these four, so they stand before it: built earlier, destroyed
    // later.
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

// Unlike ==, this tells 0 from -0, accepts equal NaN bits, and also compares the fourth component
// of Bullet's vectors.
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
        // One function serves both worlds: DynamicsWorld is passed as its Bullet base, where
        // adding and removing bodies are virtual calls.
        void (*apply)(std::vector<std::unique_ptr<btRigidBody>>&, btDiscreteDynamicsWorld&);
    };
    // Each entry touches a different box. Boxes 1 and 2 are changed with no call that would wake
    // them, so a world that leaves still bodies out has to notice the change by itself; box 3
    // comes back at the end of the world's object list.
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
    // Summed over the steps, so one body left out for 100 steps counts 100. The second sum starts
    // after the last disturbance, at step 800, to show that bodies are left out again afterwards.
    int leftOut = 0, leftOutAfterDisturbances = 0;
    for (int step = 0; step < 1100; ++step) {
        for (const Disturbance& d : disturbances)
            if (d.step == step) {
                d.apply(bullet.boxes, bullet.world);
                d.apply(ours.boxes, ours.world);
            }
        // With 0 as the largest number of substeps Bullet takes exactly one step of the given
        // length, with no leftover time carried over.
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
        // The order fixes the places in bodies: 0 the floor, 1 the wall, 2 to 5 the boxes, 6 to 8
        // the balls. The test relies on 6 being the first ball.
        add(0, &floorShape, btVector3(0, -0.5f, 0));
        add(0, &wallShape, btVector3(20, 2, 0));
        for (int i = 0; i < 4; ++i) add(2, &boxShape, btVector3(-3, 0.5f, float(i) * 1.5f));
        // At speed 90 a ball moves 1.5 in a step of 1/60. That passes the threshold 0.01 but not
        // 5, and 0 turns the sweep off.
        const float thresholds[] = {0.01f, 5.f, 0};
        for (int i = 0; i < 3; ++i) {
            // Without a sweep a ball is near x = 19.5 after 13 steps and near 21 after 14, so it
            // can jump the wall at 20, which is 0.04 thick.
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
        // Stays valid while bodies grows, since the vector moves the pointers and not the bodies.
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
    // The two worlds hold different objects at different addresses, so an object is named by its
    // place in bodies, which matches between them; -1 stands for one not found.
    auto place = [&](const btCollisionObject* o) {
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i].get() == o) return float(i);
        return -1.f;
    };
    std::vector<float> out;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        // Three numbers for the manifold, then four for each point. With the count of points among
        // them, two lists agree only if their manifolds split up alike.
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
            // One global counts for both worlds, so the growth over each step is credited to the
            // world that just stepped.
            int before = gNumClampedCcdMotions;
            bullet.world.stepSimulation(btScalar(1) / 60, 0);
            bulletSweeps += gNumClampedCcdMotions - before;
            before = gNumClampedCcdMotions;
            ours.world.stepSimulation(btScalar(1) / 60, 0);
            ourSweeps += gNumClampedCcdMotions - before;
            std::string where = std::string(continuous ? "continuous" : "discrete") + ", after step " + std::to_string(step);
            for (size_t i = 0; i < bullet.bodies.size(); ++i) {
                expectSame(*bullet.bodies[i], *ours.bodies[i], "body " + std::to_string(i) + ", " + where);
                // The share of its motion that a sweep let the body make, 1 if nothing was hit.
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

namespace {

// A kinematic body's animation: each look moves it on a little, and says who looked.
struct Animation : btMotionState {
    Animation(int id, std::vector<int>& log, const btVector3& at) : id(id), log(log), at(at) {}
    // The pose depends on how often it was asked for: after 10 looks the next one gives a place
    // 0.13 further along x and a turn of 0.2. One look too many or too few in either world
    // therefore shows in the poses that follow. The first look comes from btRigidBody's
    // constructor and gives the start itself.
    void getWorldTransform(btTransform& t) const override {
        log.push_back(id);
        t = btTransform(btQuaternion(btVector3(0, 1, 0), 0.02f * float(looks)), at + btVector3(0.013f * float(looks), 0, 0));
        ++looks;
    }
    void setWorldTransform(const btTransform&) override {}
    int id;
    std::vector<int>& log;
    btVector3 at;
    mutable int looks = 0;
};

// Static objects awake and asleep, kinematic bodies and a kinematic volume that move every
// step, boxes that fall among them; objects come, go and change kind on the way.
template <class World>
struct Yard {
    explicit Yard(bool refreshAll) : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.setForceUpdateAllAabbs(refreshAll);
        ground = std::make_unique<btRigidBody>(0, nullptr, &groundShape);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(ground.get());
        for (int i = 0; i < 3; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&boxShape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-4, 0.5f, float(i) * 3)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            if (i != 1) o->setActivationState(ISLAND_SLEEPING); // the middle one keeps Bullet's first state, awake
            world.addCollisionObject(o.get());
            statics.push_back(std::move(o));
        }
        volume.setCollisionShape(&boxShape);
        volume.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Keeps the volume awake, so its box is refreshed in both modes. Being no rigid body it
        // has no motion state, and the test sets its pose directly.
        volume.setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(&volume);
        for (int i = 0; i < 3; ++i) addKinematic(btVector3(float(i) * 2, 0.5f, -1.2f));
        for (int i = 0; i < 4; ++i) {
            btVector3 inertia;
            boxShape.calculateLocalInertia(2, inertia);
            auto b = std::make_unique<btRigidBody>(2, nullptr, &boxShape, inertia);
            b->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f * float(i)), btVector3(float(i) * 1.5f, 1 + 0.2f * float(i), 0)));
            b->setSleepingThresholds(0.1f, 0.1f);
            world.addRigidBody(b.get());
            boxes.push_back(std::move(b));
        }
    }
    // Goes by the world's own list, since the changes made during a test decide which objects are
    // in it at the end.
    ~Yard() {
        while (world.getNumCollisionObjects()) world.removeCollisionObject(world.getCollisionObjectArray()[0]);
    }
    void addKinematic(const btVector3& at) {
        animations.push_back(std::make_unique<Animation>(int(animations.size()), log, at));
        // The body keeps a bare pointer to the animation. animations is declared before kinematic,
        // so the bodies are destroyed first.
        auto b = std::make_unique<btRigidBody>(0, animations.back().get(), &boxShape);
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Set before the body is added: with mass 0 Bullet also counts it as static and would put
        // it to sleep on adding, which this state refuses.
        b->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(b.get());
        kinematic.push_back(std::move(b));
    }
    void turn(btRigidBody& b, bool toKinematic) {
        // Out of the world first: on adding, Bullet reads the flags to choose the collision group
        // and its list of moving bodies, and the mass to work out gravity, so both must be changed
        // in between.
        world.removeRigidBody(&b);
        int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        b.setCollisionFlags(toKinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
        btVector3 inertia(0, 0, 0);
        if (!toKinematic) boxShape.calculateLocalInertia(2, inertia);
        b.setMassProps(toKinematic ? 0 : 2, inertia);
        world.addRigidBody(&b);
        // Forced, because a plain setActivationState is ignored on a body in DISABLE_DEACTIVATION,
        // and last, because adding a body of mass 0 puts it to sleep.
        b.forceActivationState(toKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world;
    btBoxShape groundShape{btVector3(50, 0.5f, 50)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    btCollisionObject volume;
    std::vector<int> log; // the kinematic bodies' animations, in the order they were looked at
    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<std::unique_ptr<btRigidBody>> kinematic;
    std::vector<std::unique_ptr<btRigidBody>> boxes;
};

// Every object of the world in its order, bit for bit: poses, boxes, which of the
// broadphase's trees holds it, activation, velocities; then the broadphase's pairs in order.
void expectSameWorld(btCollisionWorld& bullet, btCollisionWorld& ours, const std::string& where) {
    // ASSERT leaves only this function; the test sees the failure through HasFailure. It guards
    // the loop below, which indexes both worlds by one i.
    ASSERT_EQ(bullet.getNumCollisionObjects(), ours.getNumCollisionObjects()) << where;
    for (int i = 0; i < bullet.getNumCollisionObjects(); ++i) {
        const btCollisionObject& a = *bullet.getCollisionObjectArray()[i];
        const btCollisionObject& b = *ours.getCollisionObjectArray()[i];
        std::string what = "object " + std::to_string(i) + " " + where;
        EXPECT_TRUE(sameBits(&a.getWorldTransform(), &b.getWorldTransform(), sizeof(btTransform))) << what;
        EXPECT_TRUE(sameBits(&a.getInterpolationWorldTransform(), &b.getInterpolationWorldTransform(), sizeof(btTransform))) << what;
        const auto& pa = *static_cast<const btDbvtProxy*>(a.getBroadphaseHandle());
        const auto& pb = *static_cast<const btDbvtProxy*>(b.getBroadphaseHandle());
        EXPECT_TRUE(sameBits(&pa.m_aabbMin, &pb.m_aabbMin, sizeof(btVector3)) && sameBits(&pa.m_aabbMax, &pb.m_aabbMax, sizeof(btVector3)))
            << what;
        // The broadphase moves a proxy whose box has not been set for a while to its tree of
        // resting objects, and setting the box brings it back even if unchanged. Equal stages thus
        // show that both worlds refreshed the same boxes, which equal boxes alone would not.
        EXPECT_EQ(pa.stage, pb.stage) << what;
        EXPECT_EQ(a.getActivationState(), b.getActivationState()) << what;
        // Null for the plain statics and the volume, which have no velocities.
        if (const btRigidBody* ra = btRigidBody::upcast(&a)) {
            const btRigidBody& rb = *btRigidBody::upcast(&b);
            EXPECT_TRUE(sameBits(&ra->getLinearVelocity(), &rb.getLinearVelocity(), sizeof(btVector3))) << what;
            EXPECT_TRUE(sameBits(&ra->getAngularVelocity(), &rb.getAngularVelocity(), sizeof(btVector3))) << what;
        }
    }
    btOverlappingPairCache& ca = *bullet.getBroadphase()->getOverlappingPairCache();
    btOverlappingPairCache& cb = *ours.getBroadphase()->getOverlappingPairCache();
    ASSERT_EQ(ca.getNumOverlappingPairs(), cb.getNumOverlappingPairs()) << where;
    for (int i = 0; i < ca.getNumOverlappingPairs(); ++i) {
        const btBroadphasePair& a = ca.getOverlappingPairArray()[i];
        const btBroadphasePair& b = cb.getOverlappingPairArray()[i];
        // The ids are handed out in the order objects are added, so they match between the worlds
        // where addresses cannot.
        EXPECT_EQ(a.m_pProxy0->m_uniqueId, b.m_pProxy0->m_uniqueId) << "pair " << i << " " << where;
        EXPECT_EQ(a.m_pProxy1->m_uniqueId, b.m_pProxy1->m_uniqueId) << "pair " << i << " " << where;
    }
}

} // namespace

// The box refresh and the kinematic bodies' poses go over the objects that need them, in
// Bullet's order, whatever comes, goes or changes kind: the world stays Bullet's bit for bit,
// with the boxes of every object refreshed each step (Bullet's default) and of the awake only.
TEST(DynamicsWorldTest, TheObjectsOfEachPassAsBulletsPasses) {
    for (bool refreshAll : {false, true}) {
        Yard<btDiscreteDynamicsWorld> bullet(refreshAll);
        Yard<DynamicsWorld> ours(refreshAll);
        struct Change {
            int step;
            // Two pointers, since the two Yards are unrelated types; BOTH writes the body out once
            // for each. Its commas must stay inside parentheses or the macro would split the
            // argument.
            void (*apply)(Yard<btDiscreteDynamicsWorld>&);
            void (*applyOurs)(Yard<DynamicsWorld>&);
        };
        // Each change made to both worlds alike.
#define BOTH(step, body) {step, [](Yard<btDiscreteDynamicsWorld>& y) { body }, [](Yard<DynamicsWorld>& y) { body }}
        // Step 60 moves the statics without telling the world: when only the awake are refreshed,
        // the two sleeping ones keep their old boxes. The later changes add, remove, turn or put
        // to sleep, so a list kept between steps has to follow them.
        const Change changes[] = {
            BOTH(60, for (auto& s : y.statics) s->getWorldTransform().getOrigin() += btVector3(0, 0, 0.5f);),
            BOTH(100, y.world.removeRigidBody(y.kinematic[1].get()); y.world.removeCollisionObject(y.statics[0].get());),
            BOTH(150, y.addKinematic(btVector3(1, 0.5f, 1.2f));),
            BOTH(200, y.turn(*y.boxes[0], true);),
            BOTH(260, y.turn(*y.boxes[0], false); y.kinematic[2]->forceActivationState(ISLAND_SLEEPING);),
            BOTH(300, y.world.addCollisionObject(y.statics[0].get()); y.world.addRigidBody(y.kinematic[1].get());
                 y.kinematic[1]->setActivationState(DISABLE_DEACTIVATION);),
        };
#undef BOTH
        for (int step = 0; step < 400; ++step) {
            for (const Change& c : changes)
                if (c.step == step) {
                    c.apply(bullet);
                    c.applyOurs(ours);
                }
            btTransform v(btQuaternion::getIdentity(), btVector3(-2 + 0.02f * float(step), 0.5f, 1));
            bullet.volume.setWorldTransform(v);
            ours.volume.setWorldTransform(v);
            bullet.world.stepSimulation(btScalar(1) / 60, 0);
            ours.world.stepSimulation(btScalar(1) / 60, 0);
            expectSameWorld(bullet.world, ours.world, std::string(refreshAll ? "refreshing all" : "refreshing the awake") +
                                                          ", after step " + std::to_string(step));
            EXPECT_EQ(bullet.log, ours.log) << "the kinematic bodies' animations, after step " << step;
            if (::testing::Test::HasFailure()) return;
        }
        // Three animated bodies are looked at in a step, and two while one is out or asleep, in
        // steps 100 to 149 and 260 to 299: 1200 - 50 - 40 = 1110, plus the looks on construction.
        EXPECT_GT(ours.log.size(), 1000u);
        // Six steps bring changes, so a handful of lists is enough; making them anew in each step
        // would give about 400.
        if (!refreshAll) EXPECT_LE(ours.world.listsMade(), 8u) << "the lists are kept from step to step";
    }
}
