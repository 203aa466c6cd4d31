#pragma once
#include <algorithm>
#include <iterator>
#include <set>
#include <string>

namespace rt {

// Driving input of the frame, set by the window or by the headless runner's script, read by the
// vehicle kit's driving controls. Values: throttle and brake in [0, 1], steering in [-1, 1]
// (negative turns left).
class Input {
public:
    float throttle = 0;
    float brake = 0;
    float steering = 0;
    bool handbrake = false;

    void clear() { throttle = brake = steering = 0; handbrake = false; }

    // The one-shot actions a frame can carry: "engine" toggles the player bus's engine (the vehicle
    // kit reads it).
    static constexpr const char* kActions[] = {"engine"};
    static bool isAction(const std::string& name) {
        return std::any_of(std::begin(kActions), std::end(kActions), [&](const char* a) { return name == a; });
    }

    // One-shot actions of this frame; cleared after the frame.
    void press(const std::string& action) { pressed_.insert(action); }
    bool wasPressed(const std::string& action) const { return pressed_.count(action) != 0; }
    void endFrame() { pressed_.clear(); }

private:
    std::set<std::string> pressed_;
};

} // namespace rt
