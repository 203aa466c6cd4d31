#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/internal/ExactRay.h"
#include "platform/physics/internal/RayCorridors.h"

using namespace rt;

namespace {

// Notes the leaves a walk hands over, in order; set up as btCollisionWorld::rayTest sets up its own.
struct LeafRecorder : btBroadphaseRayCallback {
    LeafRecorder(const btVector3& from, const btVector3& to) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        for (int i = 0; i < 3; ++i) m_signs[i] = m_rayDirectionInverse[i] < 0;
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        seen.push_back(proxy);
        return true;
    }
    std::vector<const btBroadphaseProxy*> seen;
};

class BroadphaseWalkTest : public ::testing::Test {
protected:
    ~BroadphaseWalkTest() override {
        for (btBroadphaseProxy* p : all) broadphase.destroyProxy(p, &dispatcher);
    }

    btBroadphaseProxy* add(const btVector3& lo, const btVector3& hi) {
        all.push_back(broadphase.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher));
        return all.back();
    }

    // Every ray reaches the same leaves in the same order through Bullet's walk and ours;
    // returns how many leaves they reached in all.
    size_t expectSameWalks(const std::vector<std::pair<btVector3, btVector3>>& rays) {
        size_t reached = 0;
        for (auto& [from, to] : rays) {
            LeafRecorder bullet(from, to), ours(from, to);
            broadphase.rayTest(from, to, bullet, btVector3(0, 0, 0), btVector3(0, 0, 0));
            walkBroadphase(broadphase, from, ours);
            EXPECT_EQ(ours.seen, bullet.seen) << "ray from (" << from.x() << ", " << from.y() << ", " << from.z()
                                              << ") to (" << to.x() << ", " << to.y() << ", " << to.z() << ")";
            reached += bullet.seen.size();
        }
        return reached;
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    std::vector<btBroadphaseProxy*> all;
};

} // namespace

// A town of boxes, some moved now and then: the moving ones sit in the broadphase's first tree,
// the settled ones in its second, both reshaped by Bullet's incremental optimisation. Rays of
// every kind -- wheel-length and long, straight down, along an axis, slanted, starting inside a
// box -- are walked by Bullet and by us.
TEST_F(BroadphaseWalkTest, ReachesTheSameLeavesInTheSameOrderAsBullet) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spot(-60, 60), size(0.2f, 12), unit(-1, 1), len(0.3f, 300);
    std::vector<btBroadphaseProxy*> proxies;
    auto box = [&] {
        btVector3 c(spot(rng), spot(rng) * 0.05f, spot(rng)), h(size(rng), size(rng) * 0.5f, size(rng));
        return std::pair{c - h, c + h};
    };
    for (int i = 0; i < 400; ++i) {
        auto [lo, hi] = box();
        proxies.push_back(add(lo, hi));
    }
    add({-1500, -2, -1500}, {1500, 0, 1500}); // ground plates, overlapping one another
    add({-1500, -1, 0}, {1500, 0, 1500});
    for (int round = 0; round < 6; ++round) {
        for (size_t i = round % 3; i < proxies.size(); i += 3) {
            auto [lo, hi] = box();
            broadphase.setAabb(proxies[i], lo, hi, &dispatcher);
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
    }
    ASSERT_GT(broadphase.m_sets[0].m_leaves, 0);
    ASSERT_GT(broadphase.m_sets[1].m_leaves, 0);

    std::vector<std::pair<btVector3, btVector3>> rays;
    for (int i = 0; i < 600; ++i) {
        btVector3 from(spot(rng), spot(rng) * 0.05f + 2, spot(rng));
        btVector3 dir;
        switch (i % 4) {
        case 0: dir = {0, -1, 0}; break;                              // a wheel's ray on flat ground
        case 1: dir = {unit(rng) * 0.05f, -1, unit(rng) * 0.05f}; break; // a tilted wheel's
        case 2: dir = btVector3(0, 0, 0); dir[i % 3] = unit(rng) < 0 ? -1 : 1; break;
        default: dir = {unit(rng), unit(rng), unit(rng)}; break;
        }
        float l = i % 2 ? len(rng) : 1.2f;
        rays.emplace_back(from, from + dir.normalized() * l);
    }
    EXPECT_GT(expectSameWalks(rays), 1000u) << "the rays should reach plenty of leaves";
}

// Boxes nested one in the next make a tree as deep as it is long: the walk's stack outgrows
// the room it starts with.
TEST_F(BroadphaseWalkTest, WalksATreeDeeperThanItsFirstStack) {
    for (int i = 0; i < 300; ++i) {
        float h = 400.0f - float(i);
        add({-h, -h, -h}, {h, h, h});
    }
    size_t reached = expectSameWalks({{{0.5f, 500, 0.25f}, {0.5f, -500, 0.25f}}, {{-500, 1, 1}, {-1, 1, 1}}});
    EXPECT_EQ(reached, 300u + 300u);
}

namespace {

// A street of static boxes as a level lays it out: the road in plates that meet and overlap
// (equally near hits), kerbs, a compound of boxes, a sphere (not a box), and crates that move
// now and then and settle again, so Bullet takes leaves out of its settled tree and puts them
// back.
class CorridorRayTest : public ::testing::Test {
protected:
    CorridorRayTest() : dispatcher(&config), world(&dispatcher, &broadphase, &config) {
        world.setForceUpdateAllAabbs(false); // as the physics world has it: only what moves
        for (int i = 0; i < 40; ++i) // road plates 10 m long, overlapping by a metre, two lanes
            for (int lane = 0; lane < 2; ++lane)
                add(box({2, 0.25f, 5.5f}), {float(lane) * 4 - 2, -0.25f, float(i) * 9});
        for (int i = 0; i < 40; ++i) { // kerbs and houses beside the road
            add(box({0.2f, 0.1f, 4.5f}), {4.2f, 0.1f, float(i) * 9});
            add(box({3, 4, 4}), {9, 4, float(i) * 9 + 2});
        }
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0)), box({1, 0.3f, 1}));
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0.5f)), box({1, 0.3f, 0.5f}));
        add(compound.get(), {1, 0.3f, 60});
        shapes.push_back(std::move(compound));
        auto ball = std::make_unique<btSphereShape>(0.6f);
        add(ball.get(), {-2, 0.4f, 120});
        shapes.push_back(std::move(ball));
        for (int i = 0; i < 12; ++i) crates.push_back(add(box({0.5f, 0.5f, 0.5f}), {float(i % 3) - 1, 0.5f, float(i) * 25 + 7}));
    }
    ~CorridorRayTest() override {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    btBoxShape* box(const btVector3& half) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        return static_cast<btBoxShape*>(shapes.back().get());
    }
    btCollisionObject* add(btCollisionShape* shape, const btVector3& at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    void step() {
        world.performDiscreteCollisionDetection();
        ++steps;
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> crates;
    uint64_t steps = 0;
};

bool sameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }

} // namespace

// Four wheels' rays drive down the street, tilted and bumped, over crates that move (Bullet
// takes them out of its settled tree and, two steps later, back), with pauses in which no ray
// is cast. Every ray hits through the corridors exactly what it hits through the tree -- the
// same object, child, fraction, point and normal, bit for bit -- and the corridors do the work:
// far fewer are made than rays cast, and rays that meet equally near plates or the sphere still
// get the walk's answer.
TEST_F(CorridorRayTest, WheelRaysHitThroughCorridorsWhatTheyHitThroughTheTree) {
    RayCorridors corridors;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> wobble(-0.04f, 0.04f);
    const btVector3 wheels[] = {{-1.2f, 0, 0}, {1.2f, 0, 0}, {-1.2f, 0, 6}, {1.2f, 0, 6}};
    size_t rays = 0, hits = 0, onTheSphere = 0, onTheCompound = 0;
    for (int s = 0; s < 2400; ++s) {
        step();
        if (s % 40 == 10) { // a crate is pushed a little and settles again
            btCollisionObject* c = crates[size_t(s / 40) % crates.size()];
            c->getWorldTransform().getOrigin() += btVector3(wobble(rng) * 10, 0, wobble(rng) * 10);
            world.updateSingleAabb(c);
        }
        if (s % 300 > 285) continue; // the bus is away for a while (a crate moves meanwhile)
        // The bus drives down the lanes and back, weaving from kerb to kerb.
        float z = float(s % 1200) * 0.3f, x = 2.6f * std::sin(float(s) * 0.01f);
        for (const btVector3& w : wheels) {
            btVector3 from(x + w.x() + wobble(rng), 1.4f + wobble(rng), z + w.z());
            btVector3 to = from + btVector3(wobble(rng), -1.5f, wobble(rng));
            if (s % 97 == 0) to = from + btVector3(0, -1.5f, 0); // straight down: zero direction parts
            ExactRayCallback walked(from, to), cached(from, to);
            rayTestExact(world, from, to, walked);
            rayTestExact(world, from, to, cached, &corridors, steps);
            std::string where = "step " + std::to_string(s) + " ray from (" + std::to_string(from.x()) + ", " +
                                std::to_string(from.y()) + ", " + std::to_string(from.z()) + ")";
            ASSERT_EQ(cached.hasHit(), walked.hasHit()) << where;
            ++rays;
            if (!walked.hasHit()) continue;
            ++hits;
            EXPECT_EQ(cached.m_collisionObject, walked.m_collisionObject) << where;
            EXPECT_EQ(cached.childIndex, walked.childIndex) << where;
            EXPECT_EQ(cached.m_closestHitFraction, walked.m_closestHitFraction) << where;
            EXPECT_TRUE(sameBits(cached.m_hitPointWorld, walked.m_hitPointWorld)) << where;
            EXPECT_TRUE(sameBits(cached.m_hitNormalWorld, walked.m_hitNormalWorld)) << where;
            onTheSphere += walked.m_collisionObject->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
            onTheCompound += walked.childIndex >= 0;
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(broadphase.m_sets[1].m_leaves, 160) << "the street is in the settled tree";
    EXPECT_GT(hits, rays * 9 / 10);
    EXPECT_GT(onTheSphere, 0u);
    EXPECT_GT(onTheCompound, 0u);
    EXPECT_LT(size_t(corridors.corridorsMade()), rays / 5) << "corridors are made again and again";
}

// The one change a look at the settled tree cannot see: a box that was the last to settle moves
// and settles again (the tree's list has the same head and as many leaves). It takes two steps,
// so a look every step sees it go; after a longer pause the corridors start afresh.
TEST_F(CorridorRayTest, ABoxThatSettlesUnderARayInAPauseIsHit) {
    RayCorridors corridors;
    btCollisionObject* crate = crates[0];
    const btVector3 from(-2, 1.4f, 100), to(-2, -0.1f, 100);
    auto cast = [&] {
        ExactRayCallback cb(from, to);
        rayTestExact(world, from, to, cb, &corridors, steps);
        return cb.m_collisionObject;
    };
    auto moveCrate = [&](const btVector3& at) {
        crate->getWorldTransform().setOrigin(at);
        world.updateSingleAabb(crate);
    };
    for (int i = 0; i < 3; ++i) step(); // the street settles
    moveCrate({-30, 0.5f, 100});         // a crate away from the road settles last
    for (int i = 0; i < 3; ++i) step();
    ASSERT_EQ(broadphase.m_stageRoots[btDbvtBroadphase::STAGECOUNT], crate->getBroadphaseHandle());
    const btCollisionObject* road = cast();
    ASSERT_NE(road, nullptr);
    ASSERT_NE(road, crate);
    step();
    ASSERT_EQ(cast(), road);

    moveCrate({-2, 0.5f, 100}); // under the ray, unseen
    for (int i = 0; i < 3; ++i) step();
    ASSERT_EQ(broadphase.m_stageRoots[btDbvtBroadphase::STAGECOUNT], crate->getBroadphaseHandle());
    EXPECT_EQ(cast(), crate);
}
