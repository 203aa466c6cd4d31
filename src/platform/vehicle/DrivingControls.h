#pragma once
#include "platform/core/Component.h"
#include "platform/scene/Fwd.h"

namespace rt {

// The bus's driving-controls object: turns the frame's input into throttle, brake, steering
// and handbrake for the vehicle. While its object is inactive it passes no input at all.
// Steering eases in towards the input rather than jumping to full lock.
class DrivingControls : public Component {
public:
    float steerRate = 2.5f;    // full-lock fractions per second while steering
    float returnRate = 4.0f;   // back towards straight when let go

    float throttle() const;
    float brake() const;
    float steering() const;
    bool handbrake() const;

    void update() override;
    void disabled() override;
    static void describe(TypeBuilder<DrivingControls>& t);

private:
    float throttle_ = 0, brake_ = 0, steering_ = 0;
    bool handbrake_ = false;
};

} // namespace rt
