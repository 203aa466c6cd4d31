/*
 * Feeds hand-made touches through the on-screen driving controls and the key mapping, and checks
 * which keys end up held, which touches become clicks, and what driving input results. A frame
 * goes in two steps: the controls turn touches into held keys or clicks in the raw input, then the
 * mapper turns that raw input into throttle, brake, steering and toggles. Finger positions come
 * from the controls' own layout, so the tests do not depend on fixed control coordinates. The
 * controls object remembers fingers between frames, so a test that follows a finger must reuse one
 * object and keep the finger's id.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/render/ui/TouchControls.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/render/window/InputMapper.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"

using namespace rt;
using Control = TouchControls::Control;
using Shown = TouchControls::Shown;

namespace {

struct Surface {
    float w, h;
};
// A window of the reference size and two phones lying down: 16:9 and 19.5:9.
const Surface kSurfaces[] = {{1280, 720}, {1920, 1080}, {1560, 720}};

// With both flags left false this is a finger already down, either resting or moved. Setting began
// marks the frame it lands, ended the frame it lifts.
RawInput::Touch finger(int id, float x, float y, bool began = false, bool ended = false) {
    RawInput::Touch t;
    t.id = id;
    t.x = x;
    t.y = y;
    t.began = began;
    t.ended = ended;
    return t;
}

// Asks the same layout function for the rectangle, given the same surface size and mode as the
// frame under test. A control missing from that mode records a failure without stopping the test,
// which then goes on with a default rectangle.
Rect where(Control c, Surface s, Shown shown = Shown::Driving) {
    for (const TouchControls::Item& i : TouchControls::layout(s.w, s.h, shown))
        if (i.control == c) return i.rect;
    ADD_FAILURE() << "control not laid out";
    return {};
}

// Drives one frame: the fingers through the controls, then the keys through InputMapper.
struct Frame {
    // Holds the touches on the way in; the controls then add the held keys and clicks that the
    // mapper reads.
    RawInput raw;
    Input input;
    InputMapper::Result mapped;
};

// The input starts fresh on each call, so a throttle or steering value seen in the result comes
// from this frame's touches. What lasts from one call to the next is in the controls object alone.
// The controls must run before the mapper, which would otherwise find no held keys.
Frame run(TouchControls& tc, Surface s, std::vector<RawInput::Touch> touches, Shown shown = Shown::Driving) {
    Frame f;
    f.raw.touches = std::move(touches);
    tc.apply(f.raw, s.w, s.h, shown);
    f.mapped = InputMapper::apply(f.raw, 1, f.input, true, shown != Shown::Driving);
    return f;
}

struct HoldCase {
    const char* name;
    std::vector<Control> fingers; // one finger put down on each
    // Key names as a keyboard would give them; being a set, the order in which the fingers land
    // does not matter.
    std::set<std::string> held;
    float throttle, brake, steering;
    bool handbrake;
};

class TouchHoldTest : public ::testing::TestWithParam<HoldCase> {};

} // namespace

TEST_P(TouchHoldTest, FingersOnTheControlsHoldTheKeysOfTheKeyboardsDrivingInput) {
    const HoldCase& c = GetParam();
    for (Surface s : kSurfaces) {
        SCOPED_TRACE(std::to_string(int(s.w)) + "x" + std::to_string(int(s.h)));
        TouchControls tc;
        std::vector<RawInput::Touch> down;
        for (size_t i = 0; i < c.fingers.size(); ++i) {
            Rect r = where(c.fingers[i], s);
            // Ids run 10, 11, 12 and stay the same in the later frames, which is how a finger is
            // recognised as the one that landed on the control.
            down.push_back(finger(int(i) + 10, r.x + r.w / 2, r.y + r.h / 2, true));
        }
        for (int frame = 0; frame < 2; ++frame) { // as they come down, and held in the next frame
            Frame f = run(tc, s, down);
            EXPECT_EQ(f.raw.held, c.held);
            EXPECT_TRUE(f.raw.clicks.empty()) << "a finger on a control is no tap";
            EXPECT_FLOAT_EQ(f.input.throttle, c.throttle);
            EXPECT_FLOAT_EQ(f.input.brake, c.brake);
            EXPECT_FLOAT_EQ(f.input.steering, c.steering);
            EXPECT_EQ(f.input.handbrake, c.handbrake);
            for (RawInput::Touch& t : down) t.began = false;
        }
        // The lifted fingers are still listed at their last place on the controls, so this checks
        // that the end flag releases the keys in that same frame, not one later.
        for (RawInput::Touch& t : down) t.ended = true;
        Frame lifted = run(tc, s, down);
        EXPECT_TRUE(lifted.raw.held.empty());
        EXPECT_FLOAT_EQ(lifted.input.throttle, 0);
    }
}

// The last argument names each case after its text, so those names must be unique and hold just
// letters, digits and underscores, as GoogleTest requires. With both steering keys held, left's -1
// and right's +1 give 0 while both keys stay in the held set.
INSTANTIATE_TEST_SUITE_P(
    Fingers, TouchHoldTest,
    ::testing::Values(HoldCase{"none", {}, {}, 0, 0, 0, false},
                      HoldCase{"throttle", {Control::Throttle}, {"Up"}, 1, 0, 0, false},
                      HoldCase{"brake", {Control::Brake}, {"Down"}, 0, 1, 0, false},
                      HoldCase{"handbrake", {Control::Handbrake}, {"Space"}, 0, 0, 0, true},
                      HoldCase{"steer_left_and_throttle", {Control::SteerLeft, Control::Throttle}, {"Left", "Up"}, 1, 0, -1, false},
                      HoldCase{"steer_right_and_brake", {Control::Brake, Control::SteerRight}, {"Down", "Right"}, 0, 1, 1, false},
                      HoldCase{"both_ways_cancel", {Control::SteerLeft, Control::SteerRight}, {"Left", "Right"}, 0, 0, 0, false},
                      HoldCase{"three_at_once",
                               {Control::Throttle, Control::Handbrake, Control::SteerRight},
                               {"Up", "Space", "Right"},
                               1, 0, 1, true}),
    [](const ::testing::TestParamInfo<HoldCase>& i) { return std::string(i.param.name); });

// One controls object lives through the whole test, so the steps build on each other and their
// order matters.
TEST(TouchControlsTest, AFingerHoldsTheControlUnderItAndLetsGoWhenItSlidesOff) {
    const Surface s{1560, 720};
    TouchControls tc;
    Rect gas = where(Control::Throttle, s), brake = where(Control::Brake, s), left = where(Control::SteerLeft, s),
         right = where(Control::SteerRight, s);
    // Returns just the held keys of one more frame on the shared controls object.
    auto heldAfter = [&](std::vector<RawInput::Touch> touches) { return run(tc, s, std::move(touches)).raw.held; };
    using Keys = std::set<std::string>;

    EXPECT_EQ(heldAfter({finger(1, gas.x + 5, gas.y + 5, true)}), Keys{"Up"});
    // Same id and no new landing: 60 units above the first point is off the pedal, and the key
    // must drop although the finger is still down.
    EXPECT_EQ(heldAfter({finger(1, gas.x + 5, gas.y - 60)}), Keys{}) << "slid off the pedal";
    EXPECT_EQ(heldAfter({finger(1, gas.x + 5, gas.y + 5)}), Keys{"Up"}) << "and back on";
    EXPECT_EQ(heldAfter({finger(1, brake.x + 5, brake.y + brake.h - 5)}), Keys{"Down"}) << "across to the brake";

    // A second finger steers while the first stays on the brake; sliding over switches sides.
    EXPECT_EQ(heldAfter({finger(1, brake.x + 5, brake.y + 5), finger(2, left.x + 10, left.y + 10, true)}),
              (Keys{"Down", "Left"}));
    EXPECT_EQ(heldAfter({finger(1, brake.x + 5, brake.y + 5), finger(2, right.x + 10, right.y + 10)}), (Keys{"Down", "Right"}));
    // Finger 1 lifts while finger 2 stays, so one finger's end must not release the other's key.
    EXPECT_EQ(heldAfter({finger(1, brake.x + 5, brake.y + 5, false, true), finger(2, right.x + 10, right.y + 10)}),
              Keys{"Right"});
    // A finger the backend stops listing without an end (a lost focus) holds nothing more.
    EXPECT_EQ(heldAfter({}), Keys{});

    // A finger that came down off the controls is a tap: it clicks once and never drives.
    Frame tap = run(tc, s, {finger(3, 700, 300, true)});
    ASSERT_EQ(tap.raw.clicks.size(), 1u);
    EXPECT_FLOAT_EQ(tap.raw.clicks[0].x, 700);
    EXPECT_TRUE(tap.raw.pointerDown);
    // Where a finger lands decides its role until it lifts. Finger 3 landed off the controls, so
    // sliding onto the throttle presses nothing, whereas finger 1 above could move from pedal to
    // pedal.
    Frame slid = run(tc, s, {finger(3, gas.x + 5, gas.y + 5)});
    EXPECT_TRUE(slid.raw.held.empty());
    EXPECT_TRUE(slid.raw.clicks.empty());
    EXPECT_FLOAT_EQ(slid.input.throttle, 0);
}

TEST(TouchControlsTest, ATapOffTheControlsClicksTheGamesButtonThere) {
    // A pause panel with its resume button, tapped on a wide phone (bars at the sides).
    Runtime rt;
    auto scene = std::make_unique<Scene>("Ui");
    SceneObject& panelObject = scene->createRoot("PausedPanel");
    Panel& panel = panelObject.addComponent<Panel>();
    panel.rect = {440, 180, 400, 360};
    Button& resume = panelObject.addChild("Resume").addComponent<Button>();
    resume.rect = {540, 280, 200, 56};
    rt.installScene(std::move(scene));

    for (Surface s : kSurfaces) {
        UiLayout layout(s.w, s.h);
        // The button's rectangle is in reference units, the finger's in surface units. On 1560 x
        // 720 the scale is 1 and the side bars are 140 wide, so the button's centre (640, 308) is
        // touched at (780, 308), and converting the click back gives (640, 308) again.
        Rect on = layout.toSurface(resume.rect);
        TouchControls tc;
        Frame f = run(tc, s, {finger(1, on.x + on.w / 2, on.y + on.h / 2, true)});
        ASSERT_EQ(f.raw.clicks.size(), 1u);
        float rx, ry;
        layout.toReference(f.raw.clicks[0].x, f.raw.clicks[0].y, rx, ry);
        // The button is a child of the panel and lies inside its rectangle, so it must win over
        // the panel around it.
        EXPECT_EQ(UiRenderer::buttonAt(rt, rx, ry), &resume);
        EXPECT_TRUE(UiRenderer::clickAt(rt, rx, ry));
        // Held on, the finger is not a second click.
        EXPECT_TRUE(run(tc, s, {finger(1, on.x + on.w / 2, on.y + on.h / 2)}).raw.clicks.empty());
    }
}

TEST(TouchControlsTest, WhatShowsDecidesWhichFingersAreControlsAndWhichAreTaps) {
    const Surface s{1280, 720};
    // The settings rectangle is taken from the menu layout but also used for the driving case
    // below, so that case relies on the button covering this point in both modes.
    Rect gas = where(Control::Throttle, s), settings = where(Control::Settings, s, Shown::Menu);
    struct Case {
        Shown shown;
        float x, y;
        bool click, settings;
        std::set<std::string> held;
    };
    const Case cases[] = {
        {Shown::Driving, gas.x + 5, gas.y + 5, false, false, {"Up"}},
        {Shown::Driving, settings.x + 5, settings.y + 5, false, true, {}},
        {Shown::Menu, settings.x + 5, settings.y + 5, false, true, {}},
        {Shown::Menu, gas.x + 5, gas.y + 5, true, false, {}}, // no pedals in the menus
        {Shown::None, settings.x + 5, settings.y + 5, true, false, {}}, // an ad takes every tap
        {Shown::None, gas.x + 5, gas.y + 5, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.shown));
        // A new object for each case, so no finger remembered from one mode affects the next.
        TouchControls tc;
        Frame f = run(tc, s, {finger(1, c.x, c.y, true)}, c.shown);
        EXPECT_EQ(f.raw.clicks.size(), c.click ? 1u : 0u);
        EXPECT_EQ(f.mapped.toggleSettings, c.settings);
        EXPECT_EQ(f.raw.held, c.held);
        EXPECT_EQ(tc.shown(), c.shown);
    }
    EXPECT_TRUE(TouchControls::layout(s.w, s.h, Shown::None).empty());
}
