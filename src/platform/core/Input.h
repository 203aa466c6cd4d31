#pragma once
#include <algorithm>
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

    // One-shot actions of this frame ("engine", "horn", "radio", ...); cleared after the frame.
    void press(const std::string& action) { pressed_.insert(action); }
    bool wasPressed(const std::string& action) const { return pressed_.count(action) != 0; }
    void endFrame() { pressed_.clear(); }

private:
    std::set<std::string> pressed_;
};

} // namespace rt
