/*
 * Builds a frame's RawInput from the window, the touch tracker and the gamepad. The pad's held
 * buttons are kept from one poll to the next, and only names absent last time count as pressed, so
 * polling twice in a frame would split its presses.
 */
#include "platform/render/window/InputSources.h"

#include <cmath>

#include "platform/render/window/GamepadSource.h"
#include "platform/render/window/TouchScreen.h"
#include "platform/render/window/Window.h"

namespace rt {

namespace {

float deadZone(float v) {
    if (std::fabs(v) < InputSources::kStickDeadZone) return 0;
    // Rescaled so the output starts from 0 at the zone's edge and still reaches 1: 0.575 gives
    // 0.425 / 0.85 = 0.5.
    return (v - std::copysign(InputSources::kStickDeadZone, v)) / (1 - InputSources::kStickDeadZone);
}

} // namespace

InputSources::InputSources(Window& window, GamepadSource& gamepad, TouchScreen& touchScreen)
    : window_(window), gamepad_(gamepad), touchScreen_(touchScreen) {
    touchScreen_.listen(fingers_);
}

RawInput InputSources::poll() {
    RawInput in;
    window_.readKeysAndPointer(in);
    for (RawInput::Touch& t : fingers_.take()) in.touches.push_back(t);
    in.touchScreen = in.touchScreen || touchScreen_.present();

    // Stays empty without a pad, so a button held while one reconnects counts as a new press.
    std::set<std::string> padHeld;
    if (GamepadState pad; gamepad_.read(pad)) {
        in.gamepad = true;
        in.leftStickX = deadZone(pad.leftStickX);
        in.leftStickY = deadZone(pad.leftStickY);
        in.leftTrigger = pad.leftTrigger;
        in.rightTrigger = pad.rightTrigger;
        padHeld = std::move(pad.held);
    }
    for (const std::string& b : padHeld)
        if (!previousPad_.count(b)) in.gamepadPressed.push_back(b);
    in.gamepadHeld = padHeld;
    previousPad_ = std::move(padHeld);
    return in;
}

} // namespace rt
