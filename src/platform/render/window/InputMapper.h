#pragma once
#include <string>
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/render/window/RawInput.h"

namespace rt {

// Turns what the player did into the frame's driving input and into the keys that click
// buttons:
//   throttle   W, Up, gamepad right trigger          brake      S, Down, left trigger
//   steering   A/Left -1, D/Right +1, the left stick, the phone's tilt, times the steering
//              sensitivity
//   handbrake  Space, gamepad B                       engine     E, gamepad A (a one-shot press)
// Any other key names a button ("H", "R", "Escape", ...); the gamepad's Start is "Escape",
// Y is "H" and X is "R". F1 and F11 belong to the window (settings, fullscreen).
class InputMapper {
public:
    struct Result {
        std::vector<std::string> buttonKeys; // in the order pressed
        bool toggleSettings = false;
        bool toggleFullscreen = false;
    };

    static constexpr float kMinSensitivity = 0.25f;
    static constexpr float kMaxSensitivity = 2.0f;

    // Writes throttle, brake, steering and handbrake (every frame, so letting go is seen) and
    // presses "engine"; with `driving` false only the button keys and window keys are read.
    // `menus`: the keys work the buttons (the front end, a level's panel), so the arrows and
    // Space name buttons too, and the gamepad's A is Enter, B is Escape and its d-pad the arrows.
    static Result apply(const RawInput& raw, float steeringSensitivity, Input& input, bool driving = true,
                        bool menus = false);
    static bool isDrivingKey(const std::string& key);
};

} // namespace rt
