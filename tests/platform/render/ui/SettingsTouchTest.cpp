// The settings panel worked by a finger alone, as in a browser that sends no mouse events for
// touches: ImGui's pointer follows the finger, and a tap lifted before the next frame still
// clicks (ImGui's buttons act on release, one frame later).
#include <gtest/gtest.h>

#include <vector>

#include "GlFixture.h"
#include "platform/render/ui/SettingsPanel.h"
#include "platform/render/window/Settings.h"

using namespace rt;

namespace {

class SettingsTouchTest : public GlFixture {
protected:
    void frame(const std::vector<RawInput::Touch>& touches) {
        imgui().fingers(touches);
        bind();
        imgui().beginFrame(float(kWidth), float(kHeight));
        panel.draw(settings);
        imgui().endFrame();
    }
    // The panel's bottom-left corner, found through what it covers.
    void corner(float& left, float& bottom) const {
        float cx = kWidth / 2.0f, cy = kHeight / 2.0f;
        left = cx, bottom = cy;
        while (panel.covers(left - 1, cy)) --left;
        while (panel.covers(cx, bottom + 1)) ++bottom;
    }

    SettingsPanel panel;
    Settings settings;
};

TEST_F(SettingsTouchTest, AQuickTapOnCloseClosesThePanelAndTheTapIsNotTheGames) {
    panel.setOpen(true);
    frame({});
    frame({}); // an auto-sized window settles on its second frame
    float left, bottom;
    corner(left, bottom);
    ASSERT_LT(left, kWidth / 2.0f);
    // "Close" is the panel's last widget, inside its padding at the bottom left.
    float x = left + 24, y = bottom - 20;
    EXPECT_TRUE(panel.covers(x, y));
    EXPECT_FALSE(panel.covers(4, 4));

    RawInput::Touch tap{0, x, y, true, false, true}; // put down and lifted between two frames
    frame({tap});
    EXPECT_TRUE(panel.isOpen()) << "a button acts on release";
    frame({});
    EXPECT_FALSE(panel.isOpen());
    EXPECT_FALSE(panel.covers(x, y)) << "a closed panel keeps no taps from the game";
    frame({}); // the pointer is the mouse's again
}

} // namespace
