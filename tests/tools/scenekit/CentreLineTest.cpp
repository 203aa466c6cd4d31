#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/CentreLine.h"

using namespace scenekit;

// An L: 10 m along +Z, then 10 m along +X.
TEST(CentreLineTest, PosesFollowTheSegmentsAndGoStraightOnPastTheEnds) {
    CentreLine line({{0, 0}, {0, 10}, {10, 10}});
    EXPECT_DOUBLE_EQ(line.length(), 20);
    EXPECT_DOUBLE_EQ(line.distanceOf(1), 10);
    Pose mid = line.at(5);
    EXPECT_DOUBLE_EQ(mid.at.z, 5);
    EXPECT_DOUBLE_EQ(mid.yaw, 0);
    EXPECT_DOUBLE_EQ(mid.side(2).x, 2) << "right of +Z is +X";
    Pose corner = line.at(10);
    EXPECT_EQ(corner.segment, 1u) << "a distance on a point belongs to the segment that starts there";
    EXPECT_DOUBLE_EQ(corner.yaw, 90);
    EXPECT_DOUBLE_EQ(line.at(-3).at.z, -3);
    EXPECT_DOUBLE_EQ(line.at(25).at.x, 15);
    V3 p = line.at(15).point(1, 2);
    EXPECT_DOUBLE_EQ(p.x, 5);
    EXPECT_DOUBLE_EQ(p.y, 2);
    EXPECT_DOUBLE_EQ(p.z, 9);
    EXPECT_THROW(CentreLine({{0, 0}}), std::runtime_error);
}

// With yaws of their own, the poses between two points take the yaw in proportion and face it.
TEST(CentreLineTest, GivenYawsAreInterpolatedAndTheHeadingFollowsThem) {
    CentreLine line({{0, 0}, {0, 1}, {1, 1}}, {0, 1, 2}, {0, 0, 90});
    Pose half = line.at(1.5);
    EXPECT_DOUBLE_EQ(half.yaw, 45);
    EXPECT_NEAR(half.heading.x, half.heading.z, 1e-12);
    EXPECT_DOUBLE_EQ(line.at(2).yaw, 90);
    EXPECT_THROW(CentreLine({{0, 0}, {0, 1}}, {0}, {}), std::runtime_error);
}
