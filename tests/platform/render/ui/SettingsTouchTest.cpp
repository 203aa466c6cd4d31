// The settings panel worked by a finger alone, as in a browser that sends no mouse events for
// touches: ImGui's pointer follows the finger, and a tap lifted before the next frame still
// presses (the panel's buttons act on release, one frame later). And its sizes on a phone.
#include <gtest/gtest.h>

#include <vector>

#include "GlFixture.h"
#include "platform/core/Rect.h"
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
        changed = panel.draw(settings, layout, imgui().regular(), imgui().bold(), where) || changed;
        imgui().endFrame();
    }
    void tap(float x, float y) {
        frame({{0, x, y, true, false, true}}); // put down and lifted between two frames
        frame({});
    }
    // Rows from the panel's top (0 the title and Close, 1 the tabs, 2.. the page), at the
    // reference screen's own size (scale 1).
    float rowY(int row) const {
        const float h = SettingsPanel::rowHeight(layout);
        return SettingsPanel::panelRect(layout).y + 14 + float(row) * (h + 10) + h / 2;
    }
    float tabX(int tab, int tabs) const {
        const Rect p = SettingsPanel::panelRect(layout);
        const float w = (p.w - 56 - 10 * float(tabs - 1)) / float(tabs);
        return p.x + 28 + (w + 10) * float(tab) + w / 2;
    }

    UiLayout layout{float(kWidth), float(kHeight)};
    SettingsPanel panel;
    Settings settings;
    SettingsPanel::Where where;
    bool changed = false;
};

TEST_F(SettingsTouchTest, AQuickTapOnCloseClosesThePanelAndTheTapIsNotTheGames) {
    panel.setOpen(true);
    frame({});
    const Rect p = SettingsPanel::panelRect(layout);
    const float x = p.x + p.w - 28 - 60, y = rowY(0);
    EXPECT_TRUE(panel.covers(x, y));
    EXPECT_TRUE(panel.covers(4, 4)) << "the dimmed game around the panel is the panel's too";

    frame({{0, x, y, true, false, true}});
    EXPECT_TRUE(panel.isOpen()) << "a button acts on release";
    frame({});
    EXPECT_FALSE(panel.isOpen());
    EXPECT_FALSE(panel.covers(x, y)) << "a closed panel keeps no taps from the game";
    frame({}); // the pointer is the mouse's again
}

TEST_F(SettingsTouchTest, ATapOnTheDimmedGameClosesThePanelButNotTheTapThatOpenedIt) {
    // The touch screen's Settings button lies outside the panel: its tap opens the panel in the
    // frame the panel is first drawn, and lifts in the next.
    panel.setOpen(true);
    tap(40, 40);
    EXPECT_TRUE(panel.isOpen());
    tap(40, 40);
    EXPECT_FALSE(panel.isOpen());
    EXPECT_FALSE(changed);
}

TEST_F(SettingsTouchTest, TheMusicSliderFollowsAFingerAndAtNoneSwitchesTheMusicOff) {
    panel.setOpen(true);
    frame({});
    const Rect p = SettingsPanel::panelRect(layout);
    const float y = rowY(2), left = p.x + 28 + 300;
    // A finger down on the slider's groove and dragged to its far left end.
    frame({{1, left + 200, y, true, false, false}});
    EXPECT_TRUE(changed);
    EXPECT_TRUE(settings.musicOn);
    EXPECT_GT(settings.musicVolume, 0.2f);
    EXPECT_LT(settings.musicVolume, 0.5f);
    frame({{1, left - 40, y, false, true, false}});
    frame({{1, left - 40, y, false, false, true}});
    frame({});
    EXPECT_FALSE(settings.musicOn);
    EXPECT_GT(settings.musicVolume, 0) << "switched off, the music keeps its volume for when it comes back";
    EXPECT_FLOAT_EQ(settings.musicHeard(), 0);
    EXPECT_FLOAT_EQ(settings.effectsVolume, Settings{}.effectsVolume) << "the other sliders stay";
}

TEST_F(SettingsTouchTest, TheCameraIsChosenOnTheControlsPageAndTiltOnlyWhereTheDeviceTellsIt) {
    where.touch = true;
    panel.setOpen(true);
    frame({});
    tap(tabX(1, 3), rowY(1)); // a touch screen has no key page: three tabs
    ASSERT_EQ(panel.page(), SettingsPanel::Page::Controls);
    const Rect p = SettingsPanel::panelRect(layout);
    const float area = p.x + 28 + 300, w = (p.w - 56 - 300 - 20) / 3;
    // Without a tilt sensor the page starts with the steering speed, then the camera.
    tap(area + 2 * (w + 10) + w / 2, rowY(3));
    EXPECT_EQ(settings.view, Settings::View::Cab);

    where.tilt = TiltSensor::Access::Live;
    where.tiltAngle = 12.0f;
    frame({});
    // Now the steering choice comes first: Tilt is its second button.
    const float half = (p.w - 56 - 300 - 10) / 2;
    tap(area + half + 10 + half / 2, rowY(2));
    EXPECT_EQ(settings.steering, Settings::Steering::Tilt);
    EXPECT_TRUE(panel.takeAskTilt());
    EXPECT_TRUE(panel.takeSetCentre()) << "choosing tilt takes the phone's angle now as straight on";
    EXPECT_FALSE(panel.takeSetCentre());
}

TEST_F(SettingsTouchTest, KeysWalkTheRowsAndChangeThem) {
    panel.setOpen(true);
    frame({});
    panel.key("Down"); // the focus comes on the page's first row, the music
    panel.key("Left");
    frame({});
    EXPECT_NEAR(settings.musicVolume, 0.75f, 1e-4f);
    panel.key("Up"); // the tabs
    panel.key("Right");
    frame({});
    EXPECT_EQ(panel.page(), SettingsPanel::Page::Controls);
    panel.key("Tab");
    frame({});
    EXPECT_EQ(panel.page(), SettingsPanel::Page::Display);
}

} // namespace

// The panel's rows and texts at their smallest: on a phone lying down (844 x 390 CSS pixels) with
// a banner's band at the top, and on a desktop window; a finger's target and a text keep their
// sizes, and the title, the tabs and four rows still fit on the screen.
TEST(SettingsPanelSizes, TargetsAndTextKeepTheirSizeOnEveryScreen) {
    struct Screen {
        float w, h, band, ratio; // CSS pixels, the banners' band, surface pixels per CSS pixel
    };
    for (Screen s : {Screen{844, 390, 0, 2}, Screen{844, 390, 90, 2}, Screen{844, 390, 50, 3}, Screen{1280, 720, 0, 1},
                     Screen{2340, 1080, 50, 1}, Screen{667, 375, 50, 2}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " band " << s.band << " ratio " << s.ratio);
        // The surface is the canvas's pixels: the CSS size times the ratio.
        UiLayout l(s.w * s.ratio, s.h * s.ratio, s.band);
        const float css = l.scale() / s.ratio; // CSS pixels per reference pixel
        EXPECT_GE(SettingsPanel::rowHeight(l, s.ratio) * css, 44);
        EXPECT_GE(SettingsPanel::textSize(l, s.ratio) * css, 14);
        EXPECT_GE(SettingsPanel::rowCount(l, s.ratio), 6);
        const Rect p = SettingsPanel::panelRect(l, s.ratio);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y + p.h, 720);
    }
}
