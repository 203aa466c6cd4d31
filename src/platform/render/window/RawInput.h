#pragma once
#include <set>
#include <string>
#include <vector>

namespace rt {

// What the player did since the last frame, in backend-neutral terms: keys by name ("W",
// "Up", "Space", "Escape", "F1", ...), the pointer in window coordinates, and the first
// gamepad. A browser or touch backend fills the same struct.
struct RawInput {
    std::set<std::string> held;        // keys down now
    std::vector<std::string> pressed;  // keys pressed since the last frame, in order

    float pointerX = -1, pointerY = -1; // window coordinates, -1 when outside
    bool pointerDown = false;
    struct Click {
        float x, y;
    };
    std::vector<Click> clicks;         // primary-button presses since the last frame

    // The first connected gamepad, in the standard layout.
    bool gamepad = false;
    float leftStickX = 0, leftStickY = 0; // -1 .. 1, +X right, +Y down
    float leftTrigger = 0, rightTrigger = 0; // 0 released .. 1 fully pressed
    std::set<std::string> gamepadHeld;       // "A", "B", "X", "Y", "Start", "Back", "Left", ...
    std::vector<std::string> gamepadPressed; // since the last frame
};

} // namespace rt
