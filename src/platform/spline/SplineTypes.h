#pragma once
#include "platform/scene/Fwd.h"

namespace rt {
// Registers the spline follower ("SplineFollower").
void registerSplineTypes(TypeRegistry& r);
} // namespace rt
