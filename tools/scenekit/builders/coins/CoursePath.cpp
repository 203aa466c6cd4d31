#include "CoursePath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "kit/KitMath.h"

namespace scenekit::coins {

CoursePath::CoursePath(const std::vector<Segment>& path) : line_(walked(path)) {}

CentreLine CoursePath::walked(const std::vector<Segment>& path) {
    struct Sample {
        double x = 0, z = 0, yaw = 0;
    } p;
    std::vector<P2> points = {{p.x, p.z}};
    std::vector<double> metres = {0};
    std::vector<double> yaws = {p.yaw};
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
            points.push_back({p.x, p.z});
            metres.push_back(double(metres.size()));
            yaws.push_back(p.yaw);
        }
    }
    return CentreLine(std::move(points), std::move(metres), std::move(yaws));
}

Pose CoursePath::at(double s) const {
    if (s < 0 || s > length()) throw std::runtime_error("distance " + std::to_string(s) + " is off the road");
    return line_.at(s);
}

} // namespace scenekit::coins
