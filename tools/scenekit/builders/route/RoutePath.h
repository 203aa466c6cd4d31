#pragma once
// A route through town: a polyline of street corners (x, z on the ground), turned into a
// smooth driving line along the right-hand lane with rounded corners, and measured by
// distance along the route.
#include <string>
#include <vector>

#include "kit/CentreLine.h"

namespace scenekit::route {

class RoutePath {
public:
    RoutePath(std::vector<P2> corners, double laneOffset, double cornerRadius);

    const std::vector<P2>& corners() const { return corners_; }
    double length() const { return line_.length(); }
    // Pose on the streets' centre line at a distance from the start (clamped to the route),
    // its yaw as the route writes yaws (yawOf).
    Pose at(double distance) const;
    // Distance along the route at which the corner with this index is reached.
    double cornerDistance(size_t corner) const { return line_.distanceOf(corner); }
    // +1 for a right turn at the corner, -1 for a left turn, 0 for straight on.
    int turnAt(size_t corner) const;
    // The driving line: right-hand lane, corners rounded, a point every `spacing` metres.
    std::vector<P2> drivingLine(double spacing, double endDistance) const;

    // The route's yaws: in [0, 360), to a thousandth of a degree.
    static double yawOf(const P2& heading);

private:
    std::vector<P2> corners_;
    CentreLine line_;
    double laneOffset_;
    double cornerRadius_;
};

} // namespace scenekit::route
