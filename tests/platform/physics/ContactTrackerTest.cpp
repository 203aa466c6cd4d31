#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/internal/ContactTracker.h"

using namespace rt;

// A step's pairs come in any order, the same pair more than once (one manifold for each child
// shape): the reports come in pair order, one for each pair, with the point of the pair's first
// contact in the step. Few pairs and many (the tracker sorts a short list its own way).
TEST(ContactTrackerTest, ReportsEachPairOnceInPairOrderWithItsFirstPoint) {
    Runtime rt;
    std::vector<Collider*> colliders;
    for (int i = 0; i < 12; ++i) colliders.push_back(&rt.createObject("C" + std::to_string(i)).addComponent<Collider>());
    std::mt19937 rng(3);
    for (size_t pairs : {size_t(5), size_t(40)}) {
        SCOPED_TRACE(pairs);
        struct Added {
            uint32_t a, b;
            bool trigger;
        };
        std::vector<Added> added;
        for (uint32_t a = 0; a < 12 && added.size() < pairs; ++a)
            for (uint32_t b = a + 1; b < 12 && added.size() < pairs; ++b) added.push_back({a, b, (a + b) % 3 == 0});
        std::vector<Added> order = added;
        for (size_t i = 0; i < pairs; i += 2) order.push_back(added[i]); // a second contact for every other pair
        std::shuffle(order.begin(), order.end(), rng);

        ContactTracker tracker;
        tracker.beginStep();
        std::vector<int> seen(12 * 12, 0);
        for (const Added& p : order) {
            int& n = seen[p.a * 12 + p.b];
            // Either order of the two colliders; the point tells the first contact from the second.
            if (n % 2) tracker.add(colliders[p.b], colliders[p.a], p.b, p.a, p.trigger, {float(n), 0, 0}, {});
            else tracker.add(colliders[p.a], colliders[p.b], p.a, p.b, p.trigger, {float(n), 0, 0}, {});
            ++n;
        }
        std::vector<ContactTracker::Report> reports;
        tracker.endStep(reports, [](const ContactPair&) { return false; });
        ASSERT_EQ(reports.size(), pairs);
        for (size_t i = 0; i < reports.size(); ++i) {
            const ContactPair& p = *reports[i].pair;
            if (i > 0) {
                EXPECT_TRUE(reports[i - 1].pair->keyLess(p)) << i;
            }
            EXPECT_EQ(reports[i].event, p.trigger ? ContactTracker::Event::Entered : ContactTracker::Event::Began);
            EXPECT_EQ(p.point.x, 0) << "pair " << p.idA << "-" << p.idB << " keeps its first contact's point";
        }
    }
}

// The rule step by step, as plainly as it can be said, against the tracker over many random
// steps: pairs come and go, come back, come twice, lose their points but stay within reach
// (or not), and colliders are destroyed with pairs still touching.
TEST(ContactTrackerTest, FollowsTheRuleOverManySteps) {
    Runtime rt;
    constexpr uint32_t kColliders = 9;
    std::vector<Collider*> colliders;
    for (uint32_t i = 0; i < kColliders; ++i)
        colliders.push_back(&rt.createObject("C" + std::to_string(i)).addComponent<Collider>());
    using Key = std::tuple<uint32_t, uint32_t, bool>;
    struct Kept {
        float point;
    };
    std::map<Key, Kept> last; // the rule's touching pairs of the last step
    auto alive = [&](uint32_t i) { return colliders[i]->alive(); };

    ContactTracker tracker;
    std::mt19937 rng(11);
    std::vector<ContactTracker::Report> reports;
    int began = 0, stayed = 0, ended = 0;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (step == 150) colliders[2]->expire(); // destroyed while touching: its pairs end silently
        if (step == 300) colliders[5]->expire();
        tracker.beginStep();
        std::map<Key, Kept> now;
        size_t adds = rng() % 14;
        for (size_t n = 0; n < adds; ++n) {
            uint32_t a = uint32_t(rng() % kColliders), b = uint32_t(rng() % kColliders);
            bool trigger = rng() % 3 == 0;
            if (a == b || !alive(a) || !alive(b)) continue;
            Key key{std::min(a, b), std::max(a, b), trigger};
            EXPECT_EQ(tracker.touchedLastStep(a, b, trigger), last.count(key) == 1);
            float point = float(step * 100 + int(n));
            now.emplace(key, Kept{point}); // the first contact of a pair in a step counts
            tracker.add(colliders[a], colliders[b], a, b, trigger, {point, 0, 0}, {a < b ? 1.f : -1.f, 0, 0});
        }
        // Pairs of the last step without a point now: some are still within reach.
        std::map<Key, bool> reach;
        for (auto& [key, kept] : last) reach[key] = rng() % 2 == 0;
        for (auto& [key, kept] : last)
            if (!now.count(key) && alive(std::get<0>(key)) && alive(std::get<1>(key)) && reach[key]) now.emplace(key, kept);

        struct Expected {
            ContactTracker::Event event;
            Key key;
            float point;
        };
        std::vector<Expected> expected;
        std::set<Key> keys;
        for (auto& [key, kept] : last) keys.insert(key);
        for (auto& [key, kept] : now) keys.insert(key);
        for (const Key& key : keys) {
            bool wasThere = last.count(key), isThere = now.count(key);
            bool trigger = std::get<2>(key);
            if (wasThere && isThere && trigger) expected.push_back({ContactTracker::Event::Stayed, key, now[key].point});
            if (wasThere && !isThere && alive(std::get<0>(key)) && alive(std::get<1>(key)))
                expected.push_back({trigger ? ContactTracker::Event::Left : ContactTracker::Event::Ended, key, last[key].point});
            if (!wasThere && isThere)
                expected.push_back({trigger ? ContactTracker::Event::Entered : ContactTracker::Event::Began, key, now[key].point});
        }

        tracker.endStep(reports, [&](const ContactPair& p) { return reach.at(Key{p.idA, p.idB, p.trigger}); });
        ASSERT_EQ(reports.size(), expected.size());
        for (size_t i = 0; i < reports.size(); ++i) {
            const ContactPair& p = *reports[i].pair;
            EXPECT_EQ(reports[i].event, expected[i].event) << i;
            EXPECT_EQ((Key{p.idA, p.idB, p.trigger}), expected[i].key) << i;
            EXPECT_EQ(p.point.x, expected[i].point) << i;
            EXPECT_EQ(p.a, colliders[p.idA]);
            EXPECT_EQ(p.b, colliders[p.idB]);
            EXPECT_EQ(p.velocityOfBRelativeToA.x, 1.f) << "turned with the pair";
            began += reports[i].event == ContactTracker::Event::Began || reports[i].event == ContactTracker::Event::Entered;
            stayed += reports[i].event == ContactTracker::Event::Stayed;
            ended += reports[i].event == ContactTracker::Event::Ended || reports[i].event == ContactTracker::Event::Left;
        }
        EXPECT_EQ(tracker.touchingCount(), now.size());
        if (::testing::Test::HasFailure()) return;
        last = std::move(now);
    }
    EXPECT_GT(began, 100);
    EXPECT_GT(stayed, 50);
    EXPECT_GT(ended, 100);
}
