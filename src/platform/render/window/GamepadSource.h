#pragma once
#include <set>
#include <string>

namespace rt {

// The first connected gamepad in the standard layout, as the platform reports it. The desktop
// reads GLFW's gamepad state (GamepadSourceDesktop.cpp), the browser its Gamepad API through
// emscripten (GamepadSourceBrowser.cpp); the window turns it into RawInput.
struct GamepadState {
    float leftStickX = 0, leftStickY = 0;   // -1 .. 1, +X right, +Y down, no dead zone yet
    float leftTrigger = 0, rightTrigger = 0; // 0 released .. 1 fully pressed
    std::set<std::string> held;              // KeyNames::gamepadButton's names
};

class GamepadSource {
public:
    // Fills `out` from the first gamepad; false (and `out` untouched) when none is connected.
    static bool read(GamepadState& out);
};

} // namespace rt
