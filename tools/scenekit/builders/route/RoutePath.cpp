/*
 * Measures a route along its street corners and rounds it into a line to drive. The constructor
 * checks the corners before the centre line is built from them, and no method changes either
 * afterwards. Poses come from the centre line, while the driving line walks the straights itself
 * and asks turnAt which way the route bends between them.
 */
#include "RoutePath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kit/KitMath.h"

namespace scenekit::route {

namespace {
// Hands its argument back so that the check can run inside the initialiser list. That relies on
// the class declaring corners_ before line_.
const std::vector<P2>& Checked(const std::vector<P2>& corners) {
    if (corners.size() < 2) throw std::runtime_error("a route needs at least two points");
    for (size_t i = 1; i < corners.size(); ++i)
        if ((corners[i] - corners[i - 1]).length() < 1) throw std::runtime_error("two route points are closer than 1 m");
    return corners;
}
} // namespace

RoutePath::RoutePath(std::vector<P2> corners, double laneOffset, double cornerRadius)
    : corners_(std::move(corners)), line_(Checked(corners_)), laneOffset_(laneOffset), cornerRadius_(cornerRadius) {}

double RoutePath::yawOf(const P2& h) {
    // Yaw about +Y: 0 faces +Z, 90 faces +X.
    double deg = CentreLine::yawOf(h);
    if (deg < 0) deg += 360;
    if (deg >= 359.9999) deg = 0;
    return std::round(deg * 1000) / 1000;
}

Pose RoutePath::at(double d) const {
    Pose p = line_.at(std::clamp(d, 0.0, length()));
    p.yaw = yawOf(p.heading);
    return p;
}

int RoutePath::turnAt(size_t corner) const {
    if (corner == 0 || corner + 1 >= corners_.size()) return 0;
    P2 in = (corners_[corner] - corners_[corner - 1]).normalized();
    P2 out = (corners_[corner + 1] - corners_[corner]).normalized();
    // For unit vectors this is the sine of the turn angle, so a bend gentler than about 17.5
    // degrees counts as straight on.
    double side = in.right().x * out.x + in.right().z * out.z;
    if (side > 0.3) return 1;
    if (side < -0.3) return -1;
    return 0;
}

std::vector<P2> RoutePath::drivingLine(double spacing, double endDistance) const {
    // Offset each straight to the right-hand lane, then join neighbouring straights with a
    // circular arc tangent to both.
    std::vector<P2> out;
    auto push = [&](P2 p) {
        if (out.empty() || (p - out.back()).length() > spacing * 0.5) out.push_back(p);
    };
    endDistance = std::min(endDistance, length());
    double travelled = 0;
    for (size_t seg = 0; seg + 1 < corners_.size(); ++seg) {
        P2 a = corners_[seg], b = corners_[seg + 1];
        P2 h = (b - a).normalized();
        P2 r = h.right();
        double segLen = (b - a).length();
        double startTrim = seg == 0 ? 0 : cornerRadius_;
        double endTrim = seg + 2 == corners_.size() ? 0 : cornerRadius_;
        for (double s = startTrim; s <= segLen - endTrim + 1e-9; s += spacing) {
            // Distances are counted along the centre line, corner to corner, not along the offset
            // and rounded line being built.
            if (travelled + s > endDistance) return out;
            push(a + h * s + r * laneOffset_);
        }
        travelled += segLen;
        if (seg + 2 < corners_.size()) {
            P2 h2 = (corners_[seg + 2] - b).normalized();
            int turn = turnAt(seg + 1);
            if (turn == 0) continue;
            // Arc centre lies on the inside of the turn, cornerRadius from both centre lines.
            P2 inward = turn > 0 ? r : r * -1.0;
            P2 centre = b - h * cornerRadius_ + inward * cornerRadius_;
            // The lane offset tightens a right turn and widens a left one: with a corner radius of
            // 14 and an offset of 3, they get 11 and 17.
            double radius = cornerRadius_ - turn * laneOffset_;
            P2 from = (b - h * cornerRadius_ + r * laneOffset_) - centre;
            P2 to = (b + h2 * cornerRadius_ + h2.right() * laneOffset_) - centre;
            double a0 = std::atan2(from.z, from.x), a1 = std::atan2(to.z, to.x);
            // Wrapped to the short way round: from 170 to -170 degrees the difference is -340,
            // which becomes +20.
            double da = a1 - a0;
            while (da > kPi) da -= 2 * kPi;
            while (da < -kPi) da += 2 * kPi;
            // At least two steps, so even a tiny arc gets a middle point. The arc's end is left to
            // the next straight, whose first point it is.
            int steps = std::max(2, int(std::fabs(da) * radius / spacing));
            for (int i = 1; i < steps; ++i) {
                double t = a0 + da * i / steps;
                push(centre + P2{std::cos(t), std::sin(t)} * radius);
            }
        }
    }
    return out;
}

} // namespace scenekit::route
