#include "kit/SightLines.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

namespace scenekit {
namespace {

void expectNear(V3 a, V3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

TEST(Frame, TurnsAndComposesLikeTheRuntimesTransforms) {
    // Yaw 90 turns forward (+Z) to the right (+X); a positive pitch looks down.
    expectNear(Frame::at({}, {0, 90, 0}).axes[2], {1, 0, 0});
    expectNear(Frame::at({}, {30, 0, 0}).axes[2], {0, -0.5, std::sqrt(3) / 2});
    // Pitch is applied before yaw: a camera pitched down and turned right looks right and down.
    expectNear(Frame::at({}, {30, 90, 0}).axes[2], {std::sqrt(3) / 2, -0.5, 0});

    Frame parent = Frame::at({10, 0, 5}, {0, 90, 0});
    Frame child = parent.then(Frame::at({0, 1, 2}, {0, 90, 0}));
    expectNear(child.origin, {12, 1, 5});     // 2 m ahead of a parent facing +X
    expectNear(child.axes[2], {0, 0, -1});    // turned twice: facing back
}

TEST(Box, CrossesOnlyTheSegmentsThatGoThroughItsInside) {
    Box b = Box::upright({0, 1, 0}, {2, 2, 2});
    struct Case {
        V3 from, to;
        bool crosses;
    } cases[] = {
        {{-5, 1, 0}, {5, 1, 0}, true},        // straight through
        {{-5, 1, 0}, {0, 1, 0}, true},        // ends inside
        {{-5, 1, 0}, {-1.5, 1, 0}, false},    // stops short
        {{-5, 1, 1}, {5, 1, 1}, false},       // runs along a face
        {{-5, 2.5, 0}, {5, 2.5, 0}, false},   // passes over
        {{-5, 3, -5}, {5, -1, 5}, true},      // diagonal through the middle
        {{0.5, 1, 0.5}, {0.6, 1.2, 0.5}, true}, // wholly inside
    };
    for (const Case& c : cases) EXPECT_EQ(b.crosses(c.from, c.to), c.crosses) << c.from.x << "," << c.from.z;

    // Turned 45 degrees the box reaches 1.41 m along X but only 0.71 m along the diagonal.
    Box turned = Box::upright({0, 1, 0}, {2, 2, 2}, 45);
    for (auto [from, to] : {std::pair<V3, V3>{{1.3, 1, -5}, {1.3, 1, 5}}, {{1.8, 1, 0}, {0, 1, 1.8}}})
        EXPECT_NE(turned.crosses(from, to), b.crosses(from, to)) << from.x << "," << from.z;
    EXPECT_TRUE(turned.crosses({1.3, 1, -5}, {1.3, 1, 5}));
}

TEST(Box, OverlapsUnlessSomeAxisSeparatesThem) {
    Box a = Box::upright({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(a.overlaps(Box::upright({1.5, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(a.overlaps(Box::upright({2.5, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(a.overlaps(Box::upright({2, 0, 0}, {2, 2, 2}))); // faces touching
    // Turned 45 degrees beside a's corner: its bounds overlap a, its own face axis parts them.
    Box diamond = Box::upright({2.3, 0, 2.3}, {2, 2, 2}, 45);
    EXPECT_FALSE(a.overlaps(diamond));
    EXPECT_TRUE(a.overlaps(Box::upright({1.6, 0, 1.6}, {2, 2, 2}, 45)));
    // Two boxes turned about different axes, apart only along the cross product of two edges.
    Box edgeX = Box::in(Frame::at({0, 0, 0}, {45, 0, 0}), {}, {4, 1, 1});
    Box edgeZ = Box::in(Frame::at({0, 1.5, 0}, {0, 0, 45}), {}, {1, 1, 4});
    EXPECT_FALSE(edgeX.overlaps(edgeZ));
    EXPECT_TRUE(edgeX.overlaps(Box::in(Frame::at({0, 1.1, 0}, {0, 0, 45}), {}, {1, 1, 4})));
}

// A camera 10 m from a wall 4 m wide and 3 m high that it is meant to show.
class SightLinesShot : public testing::Test {
protected:
    void SetUp() override { shots.add({"Cam", {0, 1.5, -10}, {Box::upright({0, 1.5, 0}, {4, 3, 0.2})}}); }
    SightLines shots;
};

TEST_F(SightLinesShot, ATreeTrunkAnywhereBetweenTheCameraAndItsSubjectBlocksIt) {
    // The lattice of sight lines is fine enough that a trunk cannot stand between two of them,
    // wherever it stands in front of the subject.
    for (double z = -9; z <= -0.5; z += 0.73)
        for (double x = -1.9; x <= 1.9; x += 0.31) {
            double scale = (10 + z) / 10; // the subject's width at this depth
            Box trunk = Box::upright({x * scale, 1.5, z}, {0.35, 3, 0.35});
            EXPECT_EQ(shots.blockedBy(trunk), std::vector<std::string>{"Cam"}) << x << " " << z;
        }
}

TEST_F(SightLinesShot, OnlyBoxesInTheWayOrInTheSubjectBlockIt) {
    EXPECT_TRUE(shots.blockedBy(Box::upright({0, 1.5, 2}, {8, 3, 1})).empty());            // behind the wall
    EXPECT_TRUE(shots.blockedBy(Box::upright({3.5, 1.5, -3}, {1, 3, 1})).empty());         // beside the shot
    EXPECT_TRUE(shots.blockedBy(Box::upright({0, 6, -5}, {4, 1, 4})).empty());             // above it
    EXPECT_FALSE(shots.blockedBy(Box::upright({1.8, 1, 0}, {0.3, 0.3, 0.3})).empty());     // in the subject
    EXPECT_FALSE(shots.blockedBy(Box::upright({0, 1.5, -10}, {1, 1, 1})).empty());         // round the camera
}

TEST(PlacedBoxes, FollowTheTreeAndEachShapesExtent) {
    Json objects = Json::parse(R"([
      {"name": "Street", "position": [10, 0, 0], "rotation": [0, 90, 0], "children": [
        {"name": "Tree", "position": [0, 0, 4], "children": [
          {"name": "Crown", "position": [0, 5, 0],
           "components": [{"type": "Renderer", "shape": "sphere", "size": [3, 3.3, 3]}]}]},
        {"name": "Post", "components": [{"type": "Collider", "shape": "cylinder", "size": [0.5, 2, 0.5],
                                         "center": [0, 1, 0]}]},
        {"name": "Ball", "components": [{"type": "Collider", "shape": "sphere", "size": [2, 1, 1]}]},
        {"name": "Volume", "components": [{"type": "Collider", "shape": "box", "size": [5, 5, 5], "isTrigger": true}]},
        {"name": "Car", "components": [{"type": "Renderer", "shape": "box", "size": [2, 1, 4]}],
         "children": [{"name": "Cabin", "components": [{"type": "Renderer", "shape": "box"}]}]}]}
    ])");
    std::vector<PlacedBox> boxes =
        placedBoxes(objects, [](const std::string& path, const Json&) { return path == "Street/Car"; });
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].path, "Street/Tree/Crown");
    expectNear(boxes[0].box.centre, {14, 5, 0}); // 4 m ahead of a street facing +X
    expectNear(boxes[0].box.half, {1.5, 1.65, 1.5});
    expectNear(boxes[0].box.axes[0], {0, 0, -1});
    EXPECT_EQ(boxes[1].path, "Street/Post");
    expectNear(boxes[1].box.centre, {10, 1, 0});
    expectNear(boxes[1].box.half, {0.25, 1, 0.25});
    expectNear(boxes[2].box.half, {1, 1, 1}); // a sphere collider's diameter is size.x

    Json scaled = Json::parse(R"([{"name": "Big", "scale": [2, 2, 2]}])");
    EXPECT_THROW(placedBoxes(scaled), std::runtime_error);
}

} // namespace
} // namespace scenekit
