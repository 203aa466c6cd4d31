// The wrong-way warning's rule, frame by frame: a table of drives, each a list of stretches
// (seconds at a speed and an angle from the way), and whether the warning shows at the end.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/vehicle/WrongWayRule.h"

using rt::WrongWayRule;

namespace {

// Speed and angle hold constant for the whole stretch. A negative speed means driving backwards;
// the angle is in degrees, 0 along the way and 180 against it.
struct Stretch {
    double seconds;
    float kmh, angle;
};

struct Drive {
    const char* name;
    std::vector<Stretch> stretches;
    bool shown;
};

// Read together, the rows bracket the limits: 2.3 s against the way is too short and 3 s is
// enough. The 90 degree stretch neither adds to the count nor clears it, so 1.5 s and 1.2 s at 150
// degrees still add up to a shown warning.
const Drive kDrives[] = {
    {"along the road", {{20, 40, 0}}, false},
    {"against the road", {{3, 40, 180}}, true},
    {"against it, not yet long enough", {{2.3, 40, 180}}, false},
    {"a bend: the way turns under the bus", {{3, 30, 100}, {1, 30, 40}}, false},
    {"a three-point turn", {{1.5, 12, 90}, {2, -9, 100}, {1.5, 12, 140}, {5, 30, 10}}, false},
    {"a short reverse down the road", {{2, -12, 180}}, false},
    {"a long reverse down the road", {{4, -12, 180}}, true},
    {"crawling against the road", {{10, 5, 180}}, false},
    {"a turn in between keeps the count", {{1.5, 30, 150}, {2, 30, 90}, {1.2, 30, 150}}, true},
    {"back along the road hides it", {{3, 40, 180}, {1.2, 40, 10}}, false},
    {"a glance along the road does not", {{3, 40, 180}, {0.5, 40, 10}, {0.2, 40, 170}}, true},
    {"stopping keeps it shown", {{3, 40, 180}, {10, 0, 0}}, true},
    {"a turn keeps it shown", {{3, 40, 180}, {5, 30, 90}}, true},
};

class WrongWayRuleTest : public ::testing::TestWithParam<Drive> {};

} // namespace

TEST_P(WrongWayRuleTest, ShowsOnlyAfterAWhileAgainstTheWay) {
    WrongWayRule rule;
    const double dt = 1.0 / 60;
    // Adding 0.5 rounds the frame count to the nearest whole, so 2.3 s is 138 frames even if the
    // division lands just under.
    for (const Stretch& s : GetParam().stretches)
        for (int i = 0; i < int(s.seconds / dt + 0.5); ++i) rule.update(dt, s.kmh, s.angle);
    EXPECT_EQ(rule.shown(), GetParam().shown);
    rule.reset();
    EXPECT_FALSE(rule.shown());
}

INSTANTIATE_TEST_SUITE_P(Drives, WrongWayRuleTest, ::testing::ValuesIn(kDrives),
                         [](const ::testing::TestParamInfo<Drive>& i) {
                             std::string n;
                             // Test names take only letters, digits and underscores, hence the
                             // replacement; the cast is needed because isalnum is undefined for
                             // negative char values.
                             for (const char* c = i.param.name; *c; ++c) n += std::isalnum((unsigned char)*c) ? *c : '_';
                             return n;
                         });
