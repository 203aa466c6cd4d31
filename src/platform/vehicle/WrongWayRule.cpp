/*
 * Times travel against and along the way, and flips a kept flag when either timer reaches its
 * threshold.
 */
#include "platform/vehicle/WrongWayRule.h"

#include <cmath>

namespace rt {

bool WrongWayRule::update(double dt, float kmh, float angle) {
    // Both timers are kept here, so a short halt pauses the count.
    if (std::fabs(kmh) < kMinKmh) return shown_;
    if (angle > kAgainstDegrees) {
        against_ += dt;
        along_ = 0;
        if (against_ >= kShowSeconds) shown_ = true;
    } else if (angle < kAlongDegrees) {
        along_ += dt;
        against_ = 0;
        if (along_ >= kHideSeconds) shown_ = false;
    }
    return shown_;
}

void WrongWayRule::reset() {
    shown_ = false;
    against_ = along_ = 0;
}

} // namespace rt
