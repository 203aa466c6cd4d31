#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rt {

// What the player did since the last frame, in backend-neutral terms: keys by name ("W",
// "Up", "Space", "Escape", "F1", ...), the pointer in window coordinates, the fingers on a
// touch screen and the first gamepad. A browser or touch backend fills the same struct.
struct RawInput {
    std::set<std::string> held;        // keys down now
    std::vector<std::string> pressed;  // keys pressed since the last frame, in order

    float pointerX = -1, pointerY = -1; // window coordinates, -1 when outside
    bool pointerDown = false;
    struct Click {
        float x, y;
    };
    std::vector<Click> clicks;         // primary-button presses since the last frame

    // A finger on the touch screen, in window coordinates. A finger put down and lifted within
    // one frame comes with both `began` and `ended`.
    struct Touch {
        int id = 0;
        float x = 0, y = 0;   // where it is now (where it was lifted, once ended)
        bool began = false;   // put down since the last frame
        bool moved = false;   // moved since the last frame
        bool ended = false;   // lifted (or cancelled) since the last frame
    };
    std::vector<Touch> touches;        // every finger down now and every one lifted since the last frame
    bool touchScreen = false;          // the device has a touch screen: the touch controls show

    // Steering by tilting the phone (TiltSteering), -1 .. 1, where the player steers so.
    std::optional<float> tilt;

    // The first connected gamepad, in the standard layout.
    bool gamepad = false;
    float leftStickX = 0, leftStickY = 0; // -1 .. 1, +X right, +Y down
    float leftTrigger = 0, rightTrigger = 0; // 0 released .. 1 fully pressed
    std::set<std::string> gamepadHeld;       // "A", "B", "X", "Y", "Start", "Back", "Left", ...
    std::vector<std::string> gamepadPressed; // since the last frame
};

} // namespace rt
