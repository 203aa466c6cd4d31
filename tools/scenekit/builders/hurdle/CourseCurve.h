#pragma once
// The centre line of a hurdle course: a polyline of corners on the ground (x, z) whose corners
// are rounded with one radius, measured by distance from the start.
#include <vector>

#include "kit/P2.h"

namespace scenekit::hurdle {

// A place on the centre line: position, unit heading and yaw in degrees about +Y.
struct Pose {
    P2 at;
    P2 heading;
    double yaw = 0;
    P2 side(double lateral) const { return at + heading.right() * lateral; }
};

class CourseCurve {
public:
    // Throws std::runtime_error when there are fewer than two corners, two corners coincide or a
    // rounded corner does not fit between its neighbours.
    CourseCurve(const std::vector<P2>& corners, double radius);

    double length() const { return dist_.back(); }
    // Clamped to the course; before the start and past the end the line goes straight on.
    Pose at(double s) const;
    // How far s is from the nearest rounded corner (0 inside one).
    double distanceToBend(double s) const;

    static double yawOf(P2 heading);

private:
    std::vector<P2> points_;  // dense, every half metre or so
    std::vector<double> dist_;
    std::vector<std::pair<double, double>> bends_; // [start, end] of each rounded corner
};

} // namespace scenekit::hurdle
