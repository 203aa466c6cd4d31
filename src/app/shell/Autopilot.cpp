#include "app/shell/Autopilot.h"

#include "platform/core/Runtime.h"

namespace shell {

std::unique_ptr<Autopilot> Autopilot::create(rt::Runtime& rt, std::string* why) {
    // No scene carries a driving line yet, so no scene can be driven.
    if (why) *why = "scene '" + rt.activeSceneName() + "' has no driving line to follow";
    return nullptr;
}

} // namespace shell
