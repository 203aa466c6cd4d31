#include "kit/Shapes.h"

#include <gtest/gtest.h>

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
    house(w, town, "House", {20, 0, 5}, 30, 12, 14, 9, "BrickRed");
    tree(w, town, "Tree", {3, 0, -2}, 3.2);
    std::vector<PlacedBox> written = placedBoxes(w.toJson()["objects"]);
    ASSERT_EQ(written.size(), 5u); // walls drawn and solid, roof; trunk, crown
    std::vector<Box> h = houseBoxes({20, 0, 5}, 30, 12, 14, 9), t = treeBoxes({3, 0, -2}, 3.2);
    ASSERT_EQ(h.size(), 2u);
    ASSERT_EQ(t.size(), 2u);
    expectSameBox(written[0].box, h[0]);
    expectSameBox(written[1].box, h[0]);
    expectSameBox(written[2].box, h[1]);
    expectSameBox(written[3].box, t[0]);
    expectSameBox(written[4].box, t[1]);
}

} // namespace
} // namespace scenekit
