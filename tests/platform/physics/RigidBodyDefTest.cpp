/*
 * Checks how bad rigid body settings are repaired, first on the definition alone and then in a
 * running world. The table test passes edited definitions to sanitised() and compares both the
 * result and the number of problems it adds to the vector. The world test gives a body a negative
 * mass and expects one warning in the log, with the body still falling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/RigidBodyDef.h"

using namespace rt;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

} // namespace

TEST(RigidBodyDefTest, SanitisingFixesBadValuesAndReportsOnlyAMassThatMatters) {
    using Edit = void (*)(RigidBodyDef&);
    struct Case {
        const char* what;
        Edit given, expected;
        // Number of messages expected. Repairs to drag and constraint bits give 0, as does a bad
        // mass on a kinematic body, although that mass is still replaced by 1.
        size_t problems;
    };
    for (const Case& c : {
             Case{"good values stay", [](RigidBodyDef& d) { d.mass = 5, d.drag = 0.5f, d.angularDrag = 1; },
                  [](RigidBodyDef& d) { d.mass = 5, d.drag = 0.5f, d.angularDrag = 1; }, 0},
             Case{"zero mass", [](RigidBodyDef& d) { d.mass = 0; }, [](RigidBodyDef& d) { d.mass = 1; }, 1},
             Case{"negative mass", [](RigidBodyDef& d) { d.mass = -3; }, [](RigidBodyDef& d) { d.mass = 1; }, 1},
             Case{"infinite mass", [](RigidBodyDef& d) { d.mass = kInf; }, [](RigidBodyDef& d) { d.mass = 1; }, 1},
             Case{"a kinematic body has no mass to report", [](RigidBodyDef& d) { d.mass = 0, d.kinematic = true; },
                  [](RigidBodyDef& d) { d.mass = 1, d.kinematic = true; }, 0},
             Case{"negative drag is none", [](RigidBodyDef& d) { d.drag = -1, d.angularDrag = -2; },
                  [](RigidBodyDef& d) { d.drag = 0, d.angularDrag = 0; }, 0},
             Case{"non-finite drag is none", [](RigidBodyDef& d) { d.drag = kNaN, d.angularDrag = kInf; },
                  [](RigidBodyDef& d) { d.drag = 0, d.angularDrag = 0; }, 0},
             Case{"unknown constraint bits", [](RigidBodyDef& d) { d.frozenAxes.bits = 0xff; },
                  [](RigidBodyDef& d) { d.frozenAxes.bits = RigidBodyDef::FreezeAll; }, 0},
         }) {
        SCOPED_TRACE(c.what);
        RigidBodyDef given, expected;
        c.given(given);
        c.expected(expected);
        std::vector<std::string> problems;
        EXPECT_TRUE(sanitised(given, &problems) == expected);
        // Stops the case on a wrong count, since problems[0] is read next.
        ASSERT_EQ(problems.size(), c.problems);
        if (c.problems) {
            EXPECT_NE(problems[0].find("mass must be above 0"), std::string::npos) << problems[0];
        }
    }
}

TEST(RigidBodyDefTest, TheWorldSaysOnceWhatItReplacedAndTheBodyStillFalls) {
    Runtime rt;
    std::vector<std::string> warnings;
    rt.log().setSink([&](Log::Level, const std::string& l) { warnings.push_back(l); });
    SceneObject& o = rt.createObject("Crate");
    o.transform().setPosition({0, 10, 0});
    auto& rb = o.addComponent<RigidBody>();
    // Thirty frames follow, and the bad value must give one warning in all, not one for each
    // frame.
    rb.mass = -2;
    o.addComponent<Collider>();
    for (int i = 0; i < 30; ++i) rt.frame(1.0 / 60);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "RigidBody on 'Crate': mass must be above 0 (got -2.000000); using 1");
    // 30 frames are 0.5 s; free fall at 9.81 m/s² would cover about 1.2 m in that time, so asking
    // for a drop of 0.5 m leaves room to spare.
    EXPECT_LT(o.transform().position().y, 9.5f);
}
