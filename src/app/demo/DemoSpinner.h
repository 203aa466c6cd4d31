#pragma once
#include "platform/core/Component.h"
#include "platform/scene/Fwd.h"

// Turns its object about the world up axis at a steady rate of game time, so a paused game
// (time scale 0) visibly stops it. Logs its wake, its start and every completed turn.
class DemoSpinner : public rt::Component {
public:
    float degreesPerSecond = 90;

    float angle() const { return angle_; }
    int turns() const { return turns_; }

    void wake() override;
    void start() override;
    void update() override;
    static void describe(rt::TypeBuilder<DemoSpinner>& t);

private:
    float angle_ = 0; // degrees in [0, 360)
    int turns_ = 0;
};
