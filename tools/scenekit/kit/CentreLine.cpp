/*
 * Turns ground points into a line that gives a pose at any distance. Both constructors leave
 * points_ and dist_ with one entry per point; at() searches dist_ for the segment, then blends
 * between its two ends. The direction is the segment's own when yaws_ is empty, otherwise it comes
 * from the blended yaws.
 */
#include "kit/CentreLine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kit/KitMath.h"

namespace scenekit {

V3 Pose::point(double lateral, double y) const {
    P2 p = side(lateral);
    return {p.x, y, p.z};
}

CentreLine::CentreLine(std::vector<P2> points) : points_(std::move(points)) {
    if (points_.size() < 2) throw std::runtime_error("a centre line needs two points or more");
    dist_.push_back(0);
    for (size_t i = 1; i < points_.size(); ++i) dist_.push_back(dist_.back() + (points_[i] - points_[i - 1]).length());
}

CentreLine::CentreLine(std::vector<P2> points, std::vector<double> distances, std::vector<double> yaws)
    : points_(std::move(points)), dist_(std::move(distances)), yaws_(std::move(yaws)) {
    if (points_.size() < 2) throw std::runtime_error("a centre line needs two points or more");
    if (dist_.size() != points_.size() || (!yaws_.empty() && yaws_.size() != points_.size()))
        throw std::runtime_error("a centre line needs one distance (and one yaw) per point");
}

double CentreLine::yawOf(P2 h) { return std::atan2(h.x, h.z) * 180 / kPi; }

P2 CentreLine::headingOf(double yaw) {
    double r = yaw * kPi / 180;
    return {std::sin(r), std::cos(r)};
}

Pose CentreLine::at(double s) const {
    const size_t n = points_.size();
    const bool before = s <= 0, after = !before && s >= length();
    // The segment's end point.
    size_t i = before ? 1 : after ? n - 1 : size_t(std::upper_bound(dist_.begin(), dist_.end(), s) - dist_.begin());
    const P2 a = points_[i - 1], b = points_[i];
    Pose p;
    p.segment = i - 1;
    double u = 0;
    // upper_bound took the first distance strictly beyond s, so repeated points are skipped and
    // the divisor is positive. With distances 0, 10, 25, s = 10 gives i = 2: segment 1, u = 0.
    if (!before && !after) u = (s - dist_[i - 1]) / (dist_[i] - dist_[i - 1]);
    if (yaws_.empty()) {
        p.heading = (b - a).normalized();
        p.yaw = yawOf(p.heading);
    } else {
        // Yaws blend as plain numbers: a right turn through 180 must come as 170 to 190, as 170 to
        // -170 would swing back through 0.
        p.yaw = before ? yaws_.front() : after ? yaws_.back() : yaws_[i - 1] + (yaws_[i] - yaws_[i - 1]) * u;
        p.heading = headingOf(p.yaw);
    }
    // s is zero or negative here, so this steps backwards from the start.
    if (before) p.at = a + p.heading * s;
    else if (after) p.at = b + p.heading * (s - length());
    else p.at = a + (b - a) * u;
    return p;
}

} // namespace scenekit
