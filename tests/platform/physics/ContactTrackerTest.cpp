#include <gtest/gtest.h>

#include <random>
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
