/*
 * Checks a bounded step from one point toward another against a table of cases, covering arrival,
 * overshoot, partial, zero and negative steps.
 */
#include <gtest/gtest.h>

#include "actors/StepTowards.h"

using rt::Vec3;

namespace {

struct StepCase {
    const char* name;
    Vec3 from, to;
    float maxStep;
    Vec3 expected;
    bool exact; // the result must be the target bit for bit
};

// The diagonal cases use the offset {3, 0, 4}, whose length is 5. A step of 2 covers 2/5 of it and
// gives {1.2, 0, 1.6}; a step of -2 gives the same offset with its signs turned.
const StepCase kCases[] = {
    {"exact arrival", {0, 0, 0}, {3, 0, 4}, 5.0f, {3, 0, 4}, true},
    {"overshoot clamps to the target", {1, 1, 1}, {1, 1, 2}, 10.0f, {1, 1, 2}, true},
    {"short step along the line", {0, 0, 0}, {3, 0, 4}, 2.0f, {1.2f, 0, 1.6f}, false},
    {"height counts", {0, 0, 0}, {0, 3, 0}, 1.0f, {0, 1, 0}, false},
    {"zero step stays", {0, 0, 0}, {3, 0, 4}, 0.0f, {0, 0, 0}, false},
    {"zero distance, positive step", {2, 2, 2}, {2, 2, 2}, 1.0f, {2, 2, 2}, true},
    {"zero distance, negative step", {2, 2, 2}, {2, 2, 2}, -1.0f, {2, 2, 2}, true},
    // A negative speed never counts as "close enough": it backs away along the line.
    {"negative step backs away", {0, 0, 0}, {3, 0, 4}, -2.0f, {-1.2f, 0, -1.6f}, false},
    {"negative step longer than the distance", {0, 0, 0}, {0, 0, 1}, -5.0f, {0, 0, -5}, false},
};

} // namespace

TEST(StepTowardsTest, CasesOfTheBoundedMove) {
    for (const StepCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Vec3 got = StepTowards(c.from, c.to, c.maxStep);
        // Landings are compared by equality because a tolerance would hide a stop just short of
        // the target. The other results come from scaling and may carry rounding error.
        if (c.exact) {
            EXPECT_TRUE(got == c.expected) << got.x << " " << got.y << " " << got.z;
        } else {
            EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
            EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
            EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
        }
    }
}
