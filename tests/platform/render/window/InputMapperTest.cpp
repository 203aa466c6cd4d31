#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/render/window/InputMapper.h"

using namespace rt;

namespace {

struct DriveCase {
    const char* name;
    std::vector<std::string> held;
    float sensitivity;
    float throttle, brake, steering;
    bool handbrake;
};

class DrivingKeysTest : public ::testing::TestWithParam<DriveCase> {};

} // namespace

TEST_P(DrivingKeysTest, HeldKeysBecomeTheFramesDrivingInput) {
    const DriveCase& c = GetParam();
    RawInput raw;
    raw.held = {c.held.begin(), c.held.end()};
    Input in;
    in.throttle = in.brake = 0.5f; // last frame's values must not linger
    in.steering = 0.5f;
    in.handbrake = true;
    InputMapper::apply(raw, c.sensitivity, in);
    EXPECT_FLOAT_EQ(in.throttle, c.throttle);
    EXPECT_FLOAT_EQ(in.brake, c.brake);
    EXPECT_FLOAT_EQ(in.steering, c.steering);
    EXPECT_EQ(in.handbrake, c.handbrake);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DrivingKeysTest,
    ::testing::Values(DriveCase{"nothing", {}, 1, 0, 0, 0, false},
                      DriveCase{"w", {"W"}, 1, 1, 0, 0, false},
                      DriveCase{"up_and_space", {"Up", "Space"}, 1, 1, 0, 0, true},
                      DriveCase{"s", {"S"}, 1, 0, 1, 0, false},
                      DriveCase{"left", {"A"}, 1, 0, 0, -1, false},
                      DriveCase{"right_arrow", {"Right"}, 1, 0, 0, 1, false},
                      DriveCase{"both_ways_cancel", {"Left", "D"}, 1, 0, 0, 0, false},
                      DriveCase{"gentle_steering", {"D"}, 0.5f, 0, 0, 0.5f, false},
                      DriveCase{"keen_steering_stays_in_range", {"A"}, 2, 0, 0, -1, false},
                      DriveCase{"silly_sensitivity_is_clamped", {"D"}, 0.01f, 0, 0, 0.25f, false}),
    [](const ::testing::TestParamInfo<DriveCase>& i) { return std::string(i.param.name); });

TEST(InputMapperTest, OneShotKeysPressEngineAndNameButtons) {
    RawInput raw;
    raw.pressed = {"E", "H", "W", "Escape", "R", "F1", "F11", "Space"};
    Input in;
    InputMapper::Result r = InputMapper::apply(raw, 1, in);
    EXPECT_TRUE(in.wasPressed("engine"));
    // Driving keys never click buttons; the window's own keys are its own.
    EXPECT_EQ(r.buttonKeys, (std::vector<std::string>{"H", "Escape", "R"}));
    EXPECT_TRUE(r.toggleSettings);
    EXPECT_TRUE(r.toggleFullscreen);
}

TEST(InputMapperTest, GamepadDrivesAndItsButtonsMapToKeys) {
    RawInput raw;
    raw.gamepad = true;
    raw.rightTrigger = 0.6f;
    raw.leftTrigger = 0.2f;
    raw.leftStickX = -0.4f;
    raw.gamepadHeld = {"B"};
    raw.gamepadPressed = {"A", "Start", "Y", "X"};
    Input in;
    InputMapper::Result r = InputMapper::apply(raw, 1.5f, in);
    EXPECT_FLOAT_EQ(in.throttle, 0.6f);
    EXPECT_FLOAT_EQ(in.brake, 0.2f);
    EXPECT_FLOAT_EQ(in.steering, -0.6f); // the stick times the sensitivity
    EXPECT_TRUE(in.handbrake);
    EXPECT_TRUE(in.wasPressed("engine"));
    EXPECT_EQ(r.buttonKeys, (std::vector<std::string>{"Escape", "H", "R"}));

    // Keys win over the stick when both steer.
    raw.held = {"D"};
    InputMapper::apply(raw, 1, in);
    EXPECT_FLOAT_EQ(in.steering, 1);
}

// With a script driving, the player's keys reach only the UI, and the script's held values stay.
TEST(InputMapperTest, WithoutDrivingOnlyButtonsAndWindowKeysAreRead) {
    RawInput raw;
    raw.held = {"W", "A"};
    raw.pressed = {"E", "H"};
    Input in;
    in.throttle = 0.7f;
    InputMapper::Result r = InputMapper::apply(raw, 1, in, /*driving=*/false);
    EXPECT_FLOAT_EQ(in.throttle, 0.7f);
    EXPECT_FLOAT_EQ(in.steering, 0);
    EXPECT_FALSE(in.wasPressed("engine"));
    EXPECT_EQ(r.buttonKeys, (std::vector<std::string>{"H"}));
}

// In the menus (no bus to drive, or a panel up) the arrows, Space and the gamepad work the
// buttons; in a level the same keys and pad buttons drive and never click one.
TEST(MenuKeysTest, ArrowsSpaceAndThePadNameButtonsOnlyWhenNoBusIsDriven) {
    RawInput raw;
    raw.pressed = {"Left", "Right", "Up", "Space", "Enter", "Escape"};
    raw.gamepad = true;
    raw.gamepadPressed = {"A", "B", "Left", "Right", "Up", "Down", "Start"};
    Input in;
    const std::vector<std::string> menus = {"Left", "Right", "Up", "Space", "Enter", "Escape", "Enter",
                                            "Escape", "Left", "Right", "Up", "Down", "Escape"};
    EXPECT_EQ(InputMapper::apply(raw, 1, in, true, true).buttonKeys, menus);
    EXPECT_FALSE(in.wasPressed("engine"));
    const std::vector<std::string> level = {"Enter", "Escape", "Escape"};
    EXPECT_EQ(InputMapper::apply(raw, 1, in, true, false).buttonKeys, level);
    EXPECT_TRUE(in.wasPressed("engine"));
}
