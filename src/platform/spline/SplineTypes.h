#pragma once

namespace rt {
class TypeRegistry;
// Registers the spline follower ("SplineFollower").
void registerSplineTypes(TypeRegistry& r);
} // namespace rt
