#pragma once
#include <memory>

#include "app/shell/Autopilot.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/Fwd.h"

namespace shell {

// The autopilot of a run that starts before any level (at the front end): it leaves the
// controls alone until a scene with a driving line is running, then hands every frame to the
// line autopilot, which starts afresh in each such scene.
class WaitingAutopilot : public Autopilot {
public:
    void drive(rt::Runtime& rt) override;

private:
    std::unique_ptr<Autopilot> line_;
    rt::Ref<rt::DrivingLine> sceneLine_; // a line of the scene the line autopilot was made for
};

} // namespace shell
