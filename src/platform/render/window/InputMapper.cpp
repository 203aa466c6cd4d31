/*
 * Translates a frame of raw input in two passes: press events become window toggles, button key
 * names or the one-shot engine press, then held keys, pad and tilt become the continuous driving
 * values. Throttle and brake take the strongest source, while steering takes the first that is not
 * zero: keys, then pad, then tilt. The second pass is skipped when not driving, and the axes then
 * keep their earlier values.
 */
#include "platform/render/window/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"

namespace rt {

namespace {

bool held(const RawInput& r, const char* key) { return r.held.count(key) != 0; }
bool padHeld(const RawInput& r, const char* b) { return r.gamepad && r.gamepadHeld.count(b) != 0; }

} // namespace

bool InputMapper::isDrivingKey(const std::string& k) {
    static const char* const kDriving[] = {"W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "E", "Shift"};
    for (const char* d : kDriving)
        if (k == d) return true;
    return false;
}

InputMapper::Result InputMapper::apply(const RawInput& raw, float sensitivity, Input& input, bool driving, bool menus) {
    Result out;
    for (const std::string& k : raw.pressed) {
        if (k == "F1") out.toggleSettings = true;
        else if (k == "F11") out.toggleFullscreen = true;
        else if (k == "E") {
            // E is used up here even when not driving, so it never becomes a button key.
            if (driving) input.press("engine");
        } else if (!isDrivingKey(k) || menus) {
            // With no bus to drive (the menus), the arrows and Space work the buttons too.
            out.buttonKeys.push_back(k);
        }
    }
    for (const std::string& b : raw.gamepadPressed) {
        if (b == "A") {
            // Menus win over driving: with both set, A works a button and leaves the engine alone.
            if (menus) out.buttonKeys.push_back("Enter");
            else if (driving) input.press("engine");
        } else if (b == "Start") out.buttonKeys.push_back("Escape");
        else if (menus && b == "B") out.buttonKeys.push_back("Escape");
        else if (menus && (b == "Left" || b == "Right" || b == "Up" || b == "Down")) out.buttonKeys.push_back(b);
        else if (b == "Y") out.buttonKeys.push_back("H");
        else if (b == "X") out.buttonKeys.push_back("R");
    }
    if (!driving) return out;

    float throttle = (held(raw, "W") || held(raw, "Up")) ? 1.0f : 0.0f;
    float brake = (held(raw, "S") || held(raw, "Down")) ? 1.0f : 0.0f;
    // Left and right held together cancel to 0, which lets the pad or the tilt steer.
    float steer = float((held(raw, "D") || held(raw, "Right")) - (held(raw, "A") || held(raw, "Left")));
    if (raw.gamepad) {
        throttle = std::max(throttle, std::clamp(raw.rightTrigger, 0.0f, 1.0f));
        brake = std::max(brake, std::clamp(raw.leftTrigger, 0.0f, 1.0f));
        if (padHeld(raw, "Up")) throttle = 1;
        if (padHeld(raw, "Down")) brake = 1;
        float pad = std::clamp(raw.leftStickX, -1.0f, 1.0f) + float(padHeld(raw, "Right") - padHeld(raw, "Left"));
        // Stick and d-pad add up, so 0.5 with Right held is 1.5 and is cut to 1.
        if (steer == 0) steer = std::clamp(pad, -1.0f, 1.0f);
    }
    // A NaN would pass through clamp unchanged, hence the finite test before it.
    if (steer == 0 && raw.tilt && std::isfinite(*raw.tilt)) steer = std::clamp(*raw.tilt, -1.0f, 1.0f);
    float s = std::isfinite(sensitivity) ? std::clamp(sensitivity, kMinSensitivity, kMaxSensitivity) : 1.0f;
    input.throttle = throttle;
    input.brake = brake;
    // Sensitivity can push past full lock, so the product is clamped again: 0.8 at 2.0 gives 1.6,
    // cut to 1.
    input.steering = std::clamp(steer * s, -1.0f, 1.0f);
    input.handbrake = held(raw, "Space") || padHeld(raw, "B");
    return out;
}

} // namespace rt
