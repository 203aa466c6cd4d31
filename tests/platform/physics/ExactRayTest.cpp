#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/physics/internal/ExactRay.h"

using namespace rt;

namespace {

// Notes the leaves a walk hands over, in order; set up as btCollisionWorld::rayTest sets up its own.
struct Recorder : btBroadphaseRayCallback {
    Recorder(const btVector3& from, const btVector3& to) {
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
            Recorder bullet(from, to), ours(from, to);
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
