#pragma once
// Street geometry of the route levels, in metres.
#include "kit/BusRig.h"

namespace scenekit::route {

inline constexpr double kRoadWidth = 12;      // two lanes
inline constexpr double kLane = 3;            // lane centre from the centre line
inline constexpr double kKerb = 6.2;          // kerb line from the centre line
inline constexpr double kCornerRadius = 14;   // of the driving line's rounded corners
inline constexpr double kCornerClear = 20;    // no kerbs, buildings or markers this close to a corner
inline constexpr double kBuildingLine = 12.5; // building fronts from the centre line
inline constexpr double kMarkerY = kBusFloor; // stop markers place the bus, so they sit at its origin
inline constexpr double kEdgeMargin = 70;   // the town's hedge from the route, past the houses
inline constexpr int kLevelCount = 10;

} // namespace scenekit::route
