/*
 * Reads a gamepad through emscripten's HTML5 calls: the browser's pads are sampled once, then the
 * slots are walked until one answers as connected, and that pad's stick, triggers and held button
 * names are copied out. Nothing is remembered between reads, so telling a new press from a held
 * button is left to the caller.
 */
#include "platform/render/window/GamepadSource.h"

#include <emscripten/html5.h>

#include <algorithm>

namespace rt {

namespace {

// The browser's "standard" gamepad mapping: buttons 0-3 are A, B, X, Y, 6 and 7 the analogue
// triggers, 8 Back, 9 Start, 12-15 the d-pad; axes 0 and 1 the left stick.
const char* const kButtons[] = {"A", "B", "X", "Y", "LeftBumper", "RightBumper", nullptr, nullptr, "Back", "Start",
                                "LeftThumb", "RightThumb", "Up", "Down", "Left", "Right", "Guide"};
constexpr int kLeftTrigger = 6, kRightTrigger = 7;

class BrowserGamepads final : public GamepadSource {
public:
    bool read(GamepadState& out) override;
};

bool BrowserGamepads::read(GamepadState& out) {
    // The status calls below answer from the snapshot taken here, so it has to come first on every
    // read.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
    int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
        if (pad.numAxes >= 2) {
            out.leftStickX = float(std::clamp(pad.axis[0], -1.0, 1.0));
            out.leftStickY = float(std::clamp(pad.axis[1], -1.0, 1.0));
        }
        int buttons = std::min(pad.numButtons, int(sizeof kButtons / sizeof kButtons[0]));
        // Index 7 must exist, so a pad with fewer than 8 buttons leaves both triggers as the
        // caller set them.
        if (pad.numButtons > kRightTrigger) {
            out.leftTrigger = float(std::clamp(pad.analogButton[kLeftTrigger], 0.0, 1.0));
            out.rightTrigger = float(std::clamp(pad.analogButton[kRightTrigger], 0.0, 1.0));
        }
        // The table's null entries keep the triggers out of the held names; they are reported as
        // analogue values alone.
        for (int b = 0; b < buttons; ++b)
            if (kButtons[b] && pad.digitalButton[b]) out.held.insert(kButtons[b]);
        return true; // the first gamepad only
    }
    return false;
}

} // namespace

std::unique_ptr<GamepadSource> GamepadSource::browser() { return std::make_unique<BrowserGamepads>(); }

} // namespace rt
