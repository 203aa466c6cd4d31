#pragma once
#include <set>
#include <string>

#include "platform/render/window/Fwd.h"
#include "platform/render/window/RawInput.h"
#include "platform/render/window/TouchTracker.h"

namespace rt {

// Everything the player acts with, gathered into one RawInput a frame: the window's keyboard and
// mouse, the first gamepad (its stick past a dead zone, its buttons pressed since the last frame)
// and the device's touch screen. The sources are the executable's choice; this knows none of
// their systems. It must stay where it is made (the touch screen feeds its tracker).
class InputSources {
public:
    static constexpr float kStickDeadZone = 0.15f;

    InputSources(Window& window, GamepadSource& gamepad, TouchScreen& touchScreen);
    InputSources(const InputSources&) = delete;
    InputSources& operator=(const InputSources&) = delete;

    // What happened since the last call.
    RawInput poll();

private:
    Window& window_;
    GamepadSource& gamepad_;
    TouchScreen& touchScreen_;
    TouchTracker fingers_; // the touch screen's
    std::set<std::string> previousPad_;
};

} // namespace rt
