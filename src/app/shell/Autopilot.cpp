#include "app/shell/Autopilot.h"

#include "app/shell/LineAutopilot.h"
#include "app/shell/WaitingAutopilot.h"
#include "platform/core/Runtime.h"
#include "platform/vehicle/DrivingLine.h"

namespace shell {

std::unique_ptr<Autopilot> Autopilot::create(rt::Runtime& rt, std::string* why) {
    // A scene that can be driven carries a driving line for each of its levels; the one of the
    // level in play is found once the level is set up.
    if (rt.findObjectOfType<rt::DrivingLine>(true)) return std::make_unique<LineAutopilot>();
    // A run from the front end: the level comes later, through the menus a script presses.
    if (rt.sceneSource() && rt.activeScene().buildIndex() == 0) return std::make_unique<WaitingAutopilot>();
    if (why) *why = "scene '" + rt.activeSceneName() + "' has no driving line to follow";
    return nullptr;
}

} // namespace shell
