#include "app/shell/WaitingAutopilot.h"

#include "app/shell/LineAutopilot.h"
#include "platform/core/Runtime.h"
#include "platform/vehicle/DrivingLine.h"

namespace shell {

void WaitingAutopilot::drive(rt::Runtime& rt) {
    // The line dies with its scene: the next level gets an autopilot of its own.
    if (!sceneLine_.alive()) {
        line_.reset();
        rt::DrivingLine* found = rt.findObjectOfType<rt::DrivingLine>(true);
        if (!found) return;
        sceneLine_ = found;
        line_ = std::make_unique<LineAutopilot>();
    }
    if (line_) line_->drive(rt);
}

} // namespace shell
