// The player's input gathered from sources the test plays: a window of nothing (its keys and
// pointer), a gamepad and a touch screen of the test's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/window/GamepadSource.h"
#include "platform/render/window/InputSources.h"
#include "platform/render/window/TouchScreen.h"
#include "platform/render/window/TouchTracker.h"
#include "platform/render/window/WindowHost.h"

using namespace rt;

namespace {

// Stands in for a real pad: a test edits state and connected between polls. While disconnected,
// read returns false and leaves out as the caller passed it, so the caller has to go by the return
// value.
struct PlayedGamepad : GamepadSource {
    bool connected = true;
    GamepadState state;
    bool read(GamepadState& out) override {
        if (connected) out = state;
        return connected;
    }
};

// Keeps the tracker it is handed in listen, so a test can play fingers straight into it. The
// pointer stays null until then.
struct PlayedTouchScreen : TouchScreen {
    TouchTracker* tracker = nullptr;
    bool touched = false;
    void listen(TouchTracker& t) override { tracker = &t; }
    bool present() const override { return touched; }
};

// Member order matters: input is built from references to the window, pad and screen, so they are
// declared before it and outlive it.
struct InputSourcesTest : ::testing::Test {
    std::string why;
    std::unique_ptr<Window> window = WindowHost::none()->open(WindowConfig{}, why);
    PlayedGamepad pad;
    PlayedTouchScreen screen;
    InputSources input{*window, pad, screen};
};

TEST_F(InputSourcesTest, AGamepadButtonIsPressedOnceWhileHeldAndTheStickHasADeadZone) {
    pad.state.held = {"A"};
    RawInput first = input.poll();
    EXPECT_TRUE(first.gamepad);
    EXPECT_EQ(first.gamepadPressed, std::vector<std::string>{"A"});
    pad.state.held = {"A", "Start"};
    RawInput second = input.poll();
    EXPECT_EQ(second.gamepadPressed, std::vector<std::string>{"Start"}) << "A is still held, not pressed again";
    EXPECT_EQ(second.gamepadHeld.count("A"), 1u);
    // Unplugging empties the held set, which is why the same A counts as a new press after
    // plugging in again.
    pad.connected = false; // unplugged: everything lets go
    RawInput gone = input.poll();
    EXPECT_FALSE(gone.gamepad);
    EXPECT_TRUE(gone.gamepadHeld.empty());
    pad.connected = true;
    pad.state.held = {"A"};
    EXPECT_EQ(input.poll().gamepadPressed, std::vector<std::string>{"A"}) << "plugged in again with A down";

    struct Case {
        float raw, seen;
    };
    const float edge = InputSources::kStickDeadZone;
    // Beyond the dead zone the range is stretched to start from 0: (1 + edge) / 2 lies halfway
    // between the edge and 1, so it reads 0.5. With an edge of 0.2 that would be 0.6, and (0.6 -
    // 0.2) / 0.8 = 0.5.
    for (Case c : {Case{0.1f, 0}, Case{-edge + 0.001f, 0}, Case{1, 1}, Case{-1, -1}, Case{(1 + edge) / 2, 0.5f}}) {
        pad.state.leftStickX = c.raw;
        // The opposite sign on the other axis checks both directions at once, and that each axis
        // has its own dead zone.
        pad.state.leftStickY = -c.raw;
        RawInput in = input.poll();
        EXPECT_NEAR(in.leftStickX, c.seen, 1e-5f) << "stick at " << c.raw;
        EXPECT_NEAR(in.leftStickY, -c.seen, 1e-5f) << "stick at " << -c.raw;
    }
}

TEST_F(InputSourcesTest, TheTouchScreensFingersComeWithTheFrameAndShowThatThereIsOne) {
    ASSERT_NE(screen.tracker, nullptr) << "the screen was told where its fingers go";
    EXPECT_FALSE(input.poll().touchScreen);
    screen.tracker->begin(7, 100, 50);
    // The finger comes and goes between two polls, so a quick tap must still arrive, as one touch
    // with both flags set.
    screen.tracker->end(7, 110, 50);
    screen.touched = true;
    RawInput in = input.poll();
    EXPECT_TRUE(in.touchScreen);
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].id, 7);
    EXPECT_TRUE(in.touches[0].began && in.touches[0].ended);
    EXPECT_TRUE(input.poll().touches.empty()) << "a lifted finger is told of once";

    // A mouse that is a finger says there is a touch screen without one.
    WindowConfig config;
    config.mouseAsTouch = true;
    std::unique_ptr<Window> mouseFinger = WindowHost::none()->open(config, why);
    std::unique_ptr<TouchScreen> noScreen = TouchScreen::none();
    std::unique_ptr<GamepadSource> noPad = GamepadSource::none();
    InputSources withMouse(*mouseFinger, *noPad, *noScreen);
    RawInput m = withMouse.poll();
    EXPECT_TRUE(m.touchScreen);
    EXPECT_FALSE(m.gamepad);
}

} // namespace
