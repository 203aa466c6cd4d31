#include "kit/Shapes.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/SightLines.h"

namespace scenekit {
namespace {

void expectSameBox(const Box& a, const Box& b) {
    for (auto [x, y] : {std::pair{a.centre, b.centre}, std::pair{a.half, b.half}, std::pair{a.axes[0], b.axes[0]},
                        std::pair{a.axes[2], b.axes[2]}}) {
        EXPECT_NEAR(x.x, y.x, 1e-3);
        EXPECT_NEAR(x.y, y.y, 1e-3);
        EXPECT_NEAR(x.z, y.z, 1e-3);
    }
}

// A builder keeps scenery out of a shot with the boxes before it places the piece, so they must
// be the boxes the piece fills once written.
TEST(Shapes, HouseAndTreeBoxesAreTheBoxesTheyWrite) {
    SceneWriter w;
    Id town = w.root("Town");
    house(w, town, "House", {20, 0, 5}, 30, 12, 14, 9, "HouseRed");
    tree(w, town, "Tree", {3, 0, -2}, 3.2);
    Json objects = w.toJson()["objects"];
    std::vector<PlacedBox> written = placedBoxes(objects);
    ASSERT_EQ(written.size(), 2u); // walls drawn and solid; the roof and the tree are models
    std::vector<Box> h = houseBoxes({20, 0, 5}, 30, 12, 14, 9), t = treeBoxes({3, 0, -2}, 3.2);
    ASSERT_EQ(h.size(), 2u);
    ASSERT_EQ(t.size(), 2u);
    expectSameBox(written[0].box, h[0]);
    expectSameBox(written[1].box, h[0]);
    // The style's roof (made over 12.2 x 12.2 m) at the roof box's centre, scaled to it across,
    // its height as made; with the model roof left out, the roof box itself.
    const Json& roof = objects[0]["children"][0]["children"][0];
    EXPECT_EQ(roof["components"][0]["model"], "roofs");
    EXPECT_EQ(roof["components"][0]["node"], "Hipped");
    const Json& size = roof["components"][0]["size"];
    Box made = Box::in(Frame::at({20, 4.5, 5}, {0, 30, 0}), {0, roof["position"][1].get<double>(), 0},
                       {size[0].get<double>() * 12.2, h[1].half.y * 2, size[2].get<double>() * 12.2});
    EXPECT_NEAR(made.half.x, h[1].half.x, 7e-3); // scales written to 0.001 of 12.2 m
    EXPECT_NEAR(made.half.z, h[1].half.z, 7e-3);
    EXPECT_NEAR(made.centre.y, h[1].centre.y, 1e-6);
    SceneWriter slab;
    house(slab, slab.root("Town"), "House", {20, 0, 5}, 30, 12, 14, 9, "HouseRed", false);
    std::vector<PlacedBox> plain = placedBoxes(slab.toJson()["objects"]);
    ASSERT_EQ(plain.size(), 3u);
    expectSameBox(plain[2].box, h[1]);
    EXPECT_THROW(house(slab, slab.root("Other"), "House", {}, 0, 12, 14, 9, "Pavement"), std::runtime_error);
    // The tree model's trunk stands at the tree's foot, its crown (3 m across as modelled) at
    // the crown box's centre, scaled to its width.
    const Json& tree = objects[0]["children"][1];
    const Json& crown = tree["children"][1];
    EXPECT_EQ(crown["name"], "Crown");
    V3 at = Frame::at({3, 0, -2}).point({crown["position"][0].get<double>(), crown["position"][1].get<double>(),
                                         crown["position"][2].get<double>()});
    expectSameBox(Box::upright(at, t[1].half * 2), t[1]);
    EXPECT_NEAR(crown["components"][0]["size"][0].get<double>() * 3, t[1].half.x * 2, 1e-3);
    EXPECT_FALSE(tree["children"][0].contains("position")); // the trunk at the foot
}

TEST(Shapes, AHouseFillsItsPlotAlongTheStreetAndItsDepthAcrossIt) {
    // A street heading +X (yaw 90); a plot 10 m along it and 14 m deep.
    SceneWriter w;
    house(w, w.root("Town"), "House", {50, 0, 20}, 90, 10, 14, 9, "HouseRed");
    std::vector<PlacedBox> written = placedBoxes(w.toJson()["objects"]);
    ASSERT_FALSE(written.empty());
    V3 lo, hi;
    written[0].box.bounds(lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 10 - 1.2, 1e-6); // 0.6 m to each neighbour along the street
    EXPECT_NEAR(hi.z - lo.z, 14, 1e-6);
    EXPECT_NEAR(hi.y - lo.y, 9, 1e-6);
}

} // namespace
} // namespace scenekit
