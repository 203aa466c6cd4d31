#pragma once
#include <cstddef>
#include <vector>

#include "app/shell/Autopilot.h"
#include "platform/core/Fwd.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/Fwd.h"

namespace shell {

// Drives the running level's driving line like a careful player: presses the start buttons,
// starts the engine, follows the line (pure pursuit) at the line's speeds, slows for corners,
// brakes for traffic ahead, presses the buttons the line names when they show, switches the
// engine off when an engine-off prompt shows, and stops at the line's end.
class LineAutopilot : public Autopilot {
public:
    void drive(rt::Runtime& rt) override;

private:
    rt::DrivingLine* line(rt::Runtime& rt);
    rt::VehicleController* vehicle(rt::Runtime& rt);
    void answerPrompts(rt::Runtime& rt, rt::DrivingLine& line, rt::VehicleController* bus);
    void steerAndPace(rt::Runtime& rt, rt::DrivingLine& line, rt::VehicleController& bus);
    float trafficGap(rt::VehicleController& bus);

    rt::Ref<rt::DrivingLine> line_;
    rt::Ref<rt::VehicleController> bus_;
    std::vector<rt::Ref<rt::SceneObject>> traffic_;
    rt::Ref<rt::SceneObject> gapCar_; // of the line's level, found with the line
    size_t progress_ = 0;
    size_t startPressed_ = 0;
    double nextPressAt_ = 0;
    double nextEngineAt_ = 0;
    double nextReportAt_ = 0;
    bool engineOffAsked_ = false;
};

} // namespace shell
