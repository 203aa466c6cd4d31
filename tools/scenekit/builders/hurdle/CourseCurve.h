#pragma once
// The centre line of a hurdle course: a polyline of corners on the ground (x, z) whose corners
// are rounded with one radius, measured by distance from the start.
#include <utility>
#include <vector>

#include "kit/CentreLine.h"

namespace scenekit::hurdle {

class CourseCurve {
public:
    // Throws std::runtime_error when there are fewer than two corners, two corners coincide or a
    // rounded corner does not fit between its neighbours.
    CourseCurve(const std::vector<P2>& corners, double radius);

    double length() const { return line_.length(); }
    // Before the start and past the end the line goes straight on.
    Pose at(double s) const { return line_.at(s); }
    // How far s is from the nearest rounded corner (0 inside one).
    double distanceToBend(double s) const;

private:
    // The dense points (every half metre or so) of the rounded course, its bends noted.
    static CentreLine rounded(const std::vector<P2>& corners, double radius,
                              std::vector<std::pair<double, double>>& bends);

    std::vector<std::pair<double, double>> bends_; // [start, end] of each rounded corner
    CentreLine line_;
};

} // namespace scenekit::hurdle
