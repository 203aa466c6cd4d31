#pragma once
#include "platform/core/Vec3.h"

// The bounded move of a walker towards a point: at most `maxStep` along the straight line, and
// exactly onto the target when it is that close (so a walker never overshoots or jitters around
// its waypoint). A negative step moves away from the target; a walker already on its target
// stays there whatever the step.
rt::Vec3 StepTowards(const rt::Vec3& position, const rt::Vec3& target, float maxStep);
