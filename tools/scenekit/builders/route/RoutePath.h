#pragma once
// A route through town: a polyline of street corners (x, z on the ground), turned into a
// smooth driving line along the right-hand lane with rounded corners, and measured by
// distance along the route.
#include <string>
#include <vector>

#include "kit/P2.h"

namespace scenekit::route {

// A place on the route: position on the street's centre line, heading, and yaw in degrees.
struct RoutePose {
    P2 centre;
    P2 heading;
    double yaw = 0;
    int segment = 0;
};

class RoutePath {
public:
    RoutePath(std::vector<P2> corners, double laneOffset, double cornerRadius);

    const std::vector<P2>& corners() const { return corners_; }
    double length() const { return cumulative_.back(); }
    // Pose on the centre line at a distance from the start (clamped to the route).
    RoutePose at(double distance) const;
    // Distance along the route at which the corner with this index is reached.
    double cornerDistance(size_t corner) const { return cumulative_.at(corner); }
    // +1 for a right turn at the corner, -1 for a left turn, 0 for straight on.
    int turnAt(size_t corner) const;
    // The driving line: right-hand lane, corners rounded, a point every `spacing` metres.
    std::vector<P2> drivingLine(double spacing, double endDistance) const;

    static double yawOf(const P2& heading);

private:
    std::vector<P2> corners_;
    std::vector<double> cumulative_;
    double laneOffset_;
    double cornerRadius_;
};

} // namespace scenekit::route
