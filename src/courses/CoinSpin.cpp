/*
 * Adds each frame's share of the turn to a stored angle and writes that as the model's whole local
 * rotation, replacing any tilt.
 */
#include "courses/CoinSpin.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/scene/TypeRegistry.h"

void CoinSpin::update() {
    angle_ = std::fmod(angle_ + degreesPerSecond * float(runtime().time().deltaTime()), 360.0f);
    // fmod keeps the sign, so a negative rate can give -10, which becomes 350.
    if (angle_ < 0) angle_ += 360;
    transform().setLocalEulerAngles({0, angle_, 0});
}

void CoinSpin::describe(rt::TypeBuilder<CoinSpin>& t) { t.field("degreesPerSecond", &CoinSpin::degreesPerSecond); }
