#pragma once
#include <memory>
#include <set>
#include <string>

namespace rt {

// The first connected gamepad in the standard layout, as the platform reports it. The desktop
// reads GLFW's gamepad state (GamepadSourceDesktop.cpp), the browser its Gamepad API through
// emscripten (GamepadSourceBrowser.cpp); InputSources turns it into RawInput.
struct GamepadState {
    float leftStickX = 0, leftStickY = 0;   // -1 .. 1, +X right, +Y down, no dead zone yet
    float leftTrigger = 0, rightTrigger = 0; // 0 released .. 1 fully pressed
    std::set<std::string> held;              // KeyNames::gamepadButton's names
};

class GamepadSource {
public:
    virtual ~GamepadSource() = default;
    // Fills `out` from the first gamepad; false (and `out` untouched) when none is connected.
    virtual bool read(GamepadState& out) = 0;

    // Defined only in the build whose system they serve; none() has no gamepad.
    static std::unique_ptr<GamepadSource> desktop();
    static std::unique_ptr<GamepadSource> browser();
    static std::unique_ptr<GamepadSource> none();
};

} // namespace rt
