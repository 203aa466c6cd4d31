// The guidance's texts measured with the game's fonts: each fits its place on the plate or the
// warning, for every label the levels give their marks and the longest distances.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "GlFixture.h"
#include "platform/render/ui/GuideHud.h"
#include "platform/render/ui/ImGuiLayer.h"
#include "platform/render/ui/Painter.h"

using namespace rt;

// Each row of a table pairs a text with its rectangle, size and weight, and a loop holds the row
// to that rectangle's width and height. The measuring runs between beginFrame and endFrame,
// because the painter is built on ImGui's background draw list.
class GuideHudTest : public GlFixture {};

TEST_F(GuideHudTest, EveryTextFitsItsPlace) {
    imgui().beginFrame(float(kWidth), float(kHeight));
    const UiLayout layout{float(kWidth), float(kHeight)};
    Painter p(ImGui::GetBackgroundDrawList(), layout, imgui().regular(), imgui().bold());
    struct Line {
        std::string text;
        Rect place;
        float size;
        // Must match the weight the text is drawn in, since it goes into the width measured.
        bool bold;
    };
    const Line lines[] = {
        {"Checkpoint", GuideHud::kLabelRect, GuideHud::kLabelSize, false},
        {"Bus stop", GuideHud::kLabelRect, GuideHud::kLabelSize, false},
        {"Petrol pump", GuideHud::kLabelRect, GuideHud::kLabelSize, false},
        {"Finish", GuideHud::kLabelRect, GuideHud::kLabelSize, false},
        {GuideHud::distanceText(994), GuideHud::kDistanceRect, GuideHud::kDistanceSize, true},
        {GuideHud::distanceText(99999), GuideHud::kDistanceRect, GuideHud::kDistanceSize, true},
        {GuideHud::kWrongWayText, GuideHud::kWarningRect, GuideHud::kWarningSize, true},
        {GuideHud::kTurnRoundText, GuideHud::kTurnRoundRect, GuideHud::kWarningLineSize, false},
    };
    for (const Line& l : lines) {
        EXPECT_LE(p.textWidth(l.text, l.size, l.bold), l.place.w) << "\"" << l.text << "\"";
        // A line is taken as 1.2 times its text size, so size 20 needs a place at least 24 high.
        EXPECT_LE(l.size * 1.2f, l.place.h) << "\"" << l.text << "\"";
        EXPECT_TRUE(GuideHud::kPlateRect.overlaps(l.place) || GuideHud::kWrongWayRect.overlaps(l.place));
    }
    // The checks are EXPECT, not ASSERT, so a failing row still lets the frame be closed here.
    imgui().endFrame();
}
