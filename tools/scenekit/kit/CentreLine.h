#pragma once
// A centre line measured by distance: points on the ground, each with its distance from the
// start, and the pose (place, heading, yaw) at any distance along it. The route, the hurdle
// course and the coin course each lay their levels out along one, built from their own
// descriptions (street corners, rounded corners, straights and arcs).
#include <cstddef>
#include <vector>

#include "kit/P2.h"
#include "kit/SceneWriter.h"

namespace scenekit {

// A place on a centre line: position, unit heading and yaw in degrees about +Y (0 along +Z,
// positive to the right), and the segment it lies on (from point `segment` to the next).
struct Pose {
    P2 at;
    P2 heading;
    double yaw = 0;
    size_t segment = 0;

    // A point `lateral` metres to the right of the line...
    P2 side(double lateral) const { return at + heading.right() * lateral; }
    // ... and `y` above the ground.
    V3 point(double lateral, double y) const;
};

class CentreLine {
public:
    // The points' distances are measured along them. Throws std::runtime_error for fewer than
    // two points.
    explicit CentreLine(std::vector<P2> points);
    // Distances given (increasing), and a yaw for each point, which the poses between two
    // points then take in proportion (the heading follows the yaw) instead of the segment's.
    CentreLine(std::vector<P2> points, std::vector<double> distances, std::vector<double> yaws);

    double length() const { return dist_.back(); }
    double distanceOf(size_t point) const { return dist_.at(point); }
    // A distance on a point belongs to the segment that starts there; before the start and
    // past the end the line goes straight on.
    Pose at(double s) const;

    // The yaw of a heading, atan2 in degrees: (-180, 180].
    static double yawOf(P2 heading);
    // The unit heading of a yaw.
    static P2 headingOf(double yaw);

private:
    std::vector<P2> points_;
    std::vector<double> dist_;
    std::vector<double> yaws_; // empty: the yaw is the segment's heading's
};

} // namespace scenekit
