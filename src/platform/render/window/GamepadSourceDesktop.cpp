/*
 * Reads a gamepad from GLFW: the joystick slots are tried in order, and the first one that has a
 * gamepad mapping and yields its state fills the stick, the triggers and the held names,
 * translated from GLFW's button constants. A slot that fails is passed over before anything is
 * written, which keeps the output untouched when no pad is found.
 */
#include "platform/render/window/GamepadSource.h"

#include <GLFW/glfw3.h>

#include <algorithm>

namespace rt {

namespace {

// The name of a GLFW gamepad button ("A", "B", "Start", "Left", ...), "" if none.
const char* buttonName(int button) {
    switch (button) {
    case GLFW_GAMEPAD_BUTTON_A: return "A";
    case GLFW_GAMEPAD_BUTTON_B: return "B";
    case GLFW_GAMEPAD_BUTTON_X: return "X";
    case GLFW_GAMEPAD_BUTTON_Y: return "Y";
    case GLFW_GAMEPAD_BUTTON_LEFT_BUMPER: return "LeftBumper";
    case GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER: return "RightBumper";
    case GLFW_GAMEPAD_BUTTON_BACK: return "Back";
    case GLFW_GAMEPAD_BUTTON_START: return "Start";
    case GLFW_GAMEPAD_BUTTON_DPAD_UP: return "Up";
    case GLFW_GAMEPAD_BUTTON_DPAD_RIGHT: return "Right";
    case GLFW_GAMEPAD_BUTTON_DPAD_DOWN: return "Down";
    case GLFW_GAMEPAD_BUTTON_DPAD_LEFT: return "Left";
    // The thumb and guide buttons end up here, and read() drops them for their empty name.
    default: return "";
    }
}

class GlfwGamepads final : public GamepadSource {
public:
    bool read(GamepadState& out) override;
};

bool GlfwGamepads::read(GamepadState& out) {
    for (int j = GLFW_JOYSTICK_1; j <= GLFW_JOYSTICK_LAST; ++j) {
        GLFWgamepadstate state;
        // A joystick GLFW has no mapping for fails the first test; the second covers a pad that
        // has gone in between.
        if (!glfwJoystickIsGamepad(j) || !glfwGetGamepadState(j, &state)) continue;
        out.leftStickX = state.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
        out.leftStickY = state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];
        // Triggers rest at -1 and are fully pressed at +1.
        out.leftTrigger = std::clamp((state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] + 1) / 2, 0.0f, 1.0f);
        // A half-pulled trigger reads 0 and gives (0 + 1) / 2 = 0.5.
        out.rightTrigger = std::clamp((state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] + 1) / 2, 0.0f, 1.0f);
        for (int b = 0; b <= GLFW_GAMEPAD_BUTTON_LAST; ++b)
            if (state.buttons[b] == GLFW_PRESS) {
                if (const char* name = buttonName(b); *name) out.held.insert(name);
            }
        return true; // the first gamepad only
    }
    return false;
}

} // namespace

std::unique_ptr<GamepadSource> GamepadSource::desktop() { return std::make_unique<GlfwGamepads>(); }

} // namespace rt
