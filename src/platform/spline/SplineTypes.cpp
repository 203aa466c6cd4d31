/*
 * Adds SplineFollower to the caller's type registry under a string name.
 */
#include "platform/spline/SplineTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/spline/SplineFollower.h"

namespace rt {

void registerSplineTypes(TypeRegistry& r) { r.add<SplineFollower>("SplineFollower"); }

} // namespace rt
