/*
 * Checks that names in the wall, shirt and car paint lists resolve in the palette, and that
 * materials requested by name reach the scene writer once each, in order of first use.
 */
#include "kit/Materials.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace scenekit {
namespace {

TEST(Palette, EveryChoiceListNamesAPaletteMaterial) {
    for (const char* n : kWallMaterials) EXPECT_NO_THROW(paletteMaterial(n)) << n;
    for (const char* n : kShirtMaterials) EXPECT_NO_THROW(paletteMaterial(n)) << n;
    for (const char* n : kCarPaints) EXPECT_NO_THROW(paletteMaterial(n)) << n;
}

TEST(Palette, UsedMaterialsAreWrittenInTheOrderListedAndUnknownOnesRefused) {
    SceneWriter w;
    // The repeated Road must not add a third entry.
    useMaterials(w, {"Road", "Grass", "Road"});
    Json m = w.toJson()["materials"];
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0]["name"], "Road");
    EXPECT_EQ(m[1]["name"], "Grass");
    EXPECT_THROW(useMaterials(w, {"Gras"}), std::runtime_error);
}

} // namespace
} // namespace scenekit
