#pragma once
#include <memory>
#include <string>

#include "platform/core/Fwd.h"

namespace shell {

// The hook for --autopilot: something that drives the running level's driving line (scene
// data) to its end, stopping where the level asks and answering its prompts, so a headless run
// can play a level without a person. The runner asks it for input once per frame, before the
// frame runs, after the script's actions of that moment.
class Autopilot {
public:
    virtual ~Autopilot() = default;

    // Sets the driving input for the coming frame (rt.input()) and may click buttons.
    virtual void drive(rt::Runtime& rt) = 0;

    // The autopilot for the running scene, or nullptr with `*why` telling what the scene lacks:
    // the driving-line autopilot (LineAutopilot) in a scene with driving lines, one that waits
    // for a level (WaitingAutopilot) in a run that starts at the front end.
    static std::unique_ptr<Autopilot> create(rt::Runtime& rt, std::string* why);
};

} // namespace shell
