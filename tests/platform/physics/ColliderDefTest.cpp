/*
 * Runs a table of collider definitions through sanitised() and compares each result with a whole
 * expected definition. Both sides start from the defaults and get their own edit, so a field that
 * changes unasked fails the case as well as a wrong friction or bounce.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/physics/ColliderDef.h"

using namespace rt;

TEST(ColliderDefTest, SanitisingKeepsFrictionAndBounceInRange) {
    using Edit = void (*)(ColliderDef&);
    struct Case {
        const char* what;
        Edit given, expected;
    };
    // Serves as both given and expected, which makes the case demand that nothing is altered.
    auto capsule = [](ColliderDef& d) {
        d.shape = ColliderDef::Shape::Capsule, d.size = {1, 2, 3}, d.friction = 0.2f, d.restitution = 0.5f;
    };
    for (const Case& c : {
             Case{"good values stay", capsule, capsule},
             Case{"negative friction", [](ColliderDef& d) { d.friction = -1; }, [](ColliderDef& d) { d.friction = 0; }},
             Case{"non-finite friction is the default",
                  [](ColliderDef& d) { d.friction = std::numeric_limits<float>::quiet_NaN(); }, [](ColliderDef&) {}},
             Case{"bounce above 1", [](ColliderDef& d) { d.restitution = 2; }, [](ColliderDef& d) { d.restitution = 1; }},
             Case{"negative bounce", [](ColliderDef& d) { d.restitution = -0.5f; }, [](ColliderDef& d) { d.restitution = 0; }},
         }) {
        SCOPED_TRACE(c.what);
        ColliderDef given, expected;
        c.given(given);
        c.expected(expected);
        EXPECT_TRUE(sanitised(given) == expected);
    }
}
