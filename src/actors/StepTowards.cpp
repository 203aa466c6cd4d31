/*
 * Moves a point straight towards a target by a bounded step.
 */
#include "actors/StepTowards.h"

#include <cmath>

rt::Vec3 StepTowards(const rt::Vec3& position, const rt::Vec3& target, float maxStep) {
    const rt::Vec3 d = target - position;
    const float lengthSquared = d.lengthSquared();
    // Without the sign test, a step of -5 would square to 25 and snap onto a target 3 away.
    if (lengthSquared == 0.0f || (maxStep >= 0.0f && lengthSquared <= maxStep * maxStep)) return target;
    return position + d / std::sqrt(lengthSquared) * maxStep;
}
