// The hurdle builder: the course's rounded centre line, and the SampleScene1 scene it makes from
// the committed description.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "builders/hurdle/CourseCurve.h"
#include "builders/hurdle/HurdleLevels.h"
#include "builders/hurdle/SampleScene1Builder.h"
#include "kit/KitMath.h"

namespace scenekit::hurdle {
namespace {

TEST(CourseCurveTest, ARightAngleIsRoundedWithItsRadius) {
    // 100 m north, 100 m east, corner rounded with 20 m: two straights of 80 m and a quarter circle.
    CourseCurve c({{0, 0}, {0, 100}, {100, 100}}, 20);
    // The right-angled corner takes 20 m off the end of one leg and the start of the other, so the
    // rounded line measures about 191.4 m instead of 200.
    EXPECT_NEAR(c.length(), 160 + kPi * 20 / 2, 0.05);
    // Half of the 31.4 m arc past the first straight is about 95.7 m along the line.
    Pose mid = c.at(80 + kPi * 20 / 4);
    EXPECT_NEAR((mid.at - P2{20, 80}).length(), 20, 0.05) << "on the arc round (20, 80)";
    EXPECT_NEAR(mid.yaw, 45, 0.5) << "half way round a right turn";
    EXPECT_NEAR(c.at(c.length()).yaw, 90, 0.01);
    // The bend runs from 80 m to about 111.4 m, so 90 is already in it, while 50 still has 30 m of
    // straight ahead.
    EXPECT_EQ(c.distanceToBend(90), 0);
    EXPECT_NEAR(c.distanceToBend(50), 30, 0.05);
    // Past either end the line goes straight on.
    EXPECT_NEAR(c.at(-10).at.z, -10, 1e-9);
    EXPECT_NEAR(c.at(c.length() + 5).at.x, 105, 1e-6);
}

TEST(CourseCurveTest, ACornerThatDoesNotFitIsRefused) {
    // Rounding a right angle with 20 m uses up 20 m of each leg, and the first leg is only 10 m
    // long.
    EXPECT_THROW(CourseCurve({{0, 0}, {0, 10}, {50, 10}}, 20), std::runtime_error);
    // A single point gives the line no direction.
    EXPECT_THROW(CourseCurve({{0, 0}}, 20), std::runtime_error);
}

TEST(SampleScene1Test, EveryLevelHasItsStartHurdlesFinishAndCelebration) {
    Json scene = SampleScene1Builder(HurdleLevels::load(SCENEKIT_HURDLE_DESCRIPTION)).build();
    int levels = 0;
    for (const Json& o : scene["objects"]) {
        std::string name = o["name"];
        if (name.rfind("Level", 0) != 0) continue;
        ++levels;
        // An object without an "active" entry counts as active here, so the level must be written
        // as inactive explicitly.
        EXPECT_EQ(o.value("active", true), false) << name;
        int starts = 0, finishes = 0, hurdles = 0, celebrations = 0, lines = 0;
        for (const Json& c : o["children"]) {
            starts += c.value("tag", "") == "StartingPoint";
            finishes += c.value("tag", "") == "Finish";
            lines += c["name"] == "DrivingLine";
            if (c["name"] == "Celebration") {
                ++celebrations;
                EXPECT_EQ(c.value("active", true), false) << name;
                EXPECT_GE(c["children"].size(), 20u) << name;
            }
            if (c["name"] != "Hurdles") continue;
            for (const Json& h : c["children"]) {
                ++hurdles;
                EXPECT_EQ(h.value("tag", ""), "Hurdle");
                std::string kinds;
                // The component types are joined in the order written, so a missing, extra or
                // reordered component changes the string and fails the comparison below.
                for (const Json& comp : h["components"]) {
                    kinds += std::string(comp["type"]) + " ";
                    if (comp["type"] == "Collider") {
                        EXPECT_FALSE(comp.value("isTrigger", false)) << "solid";
                    }
                }
                EXPECT_EQ(kinds, "Renderer Collider RigidBody ") << name << "/" << std::string(h["name"]);
            }
        }
        EXPECT_EQ(starts, 1) << name;
        EXPECT_EQ(finishes, 1) << name;
        EXPECT_EQ(celebrations, 1) << name;
        EXPECT_EQ(lines, 1) << name;
        EXPECT_GE(hurdles, 6) << name;
    }
    // Without this count, a scene with no level objects would pass, since the loop would check
    // nothing.
    EXPECT_EQ(levels, kLevelCount);
}

} // namespace
} // namespace scenekit::hurdle
