#include "CoursePath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "kit/KitMath.h"

namespace scenekit::coins {

V3 Pose::at(double lateral, double y) const {
    double r = yaw * kPi / 180;
    // Right of the heading (sin, cos) is (cos, -sin).
    return {x + std::cos(r) * lateral, y, z - std::sin(r) * lateral};
}

CoursePath::CoursePath(const std::vector<Segment>& path) {
    Pose p;
    samples_.push_back(p);
    for (const Segment& seg : path) {
        double length = seg.straight > 0 ? seg.straight : std::fabs(seg.turn) * kPi / 180 * seg.radius;
        int steps = std::max(1, int(std::lround(length)));
        // The turn is shared among the whole metres walked, so an arc turns by exactly its
        // angle (its radius is off by under half a metre instead).
        double turnPerMetre = seg.straight > 0 ? 0 : seg.turn / steps;
        for (int i = 0; i < steps; ++i) {
            // Half the turn before the metre's step and half after: arcs stay on their radius.
            p.yaw += turnPerMetre / 2;
            double r = p.yaw * kPi / 180;
            p.x += std::sin(r);
            p.z += std::cos(r);
            p.yaw += turnPerMetre / 2;
            samples_.push_back(p);
        }
    }
}

Pose CoursePath::at(double s) const {
    if (s < 0 || s > length()) throw std::runtime_error("distance " + std::to_string(s) + " is off the road");
    size_t i = size_t(std::floor(s));
    if (i + 1 >= samples_.size()) return samples_.back();
    double f = s - double(i);
    const Pose &a = samples_[i], &b = samples_[i + 1];
    return {a.x + (b.x - a.x) * f, a.z + (b.z - a.z) * f, a.yaw + (b.yaw - a.yaw) * f};
}

} // namespace scenekit::coins
