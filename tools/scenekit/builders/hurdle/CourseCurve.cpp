/*
 * Turns a list of corners into a dense polyline with rounded bends and finds the place at a given
 * distance along it. The constructor walks the corners once, laying a straight up to each bend and
 * then its arc, while it records the points, their distances from the start and the span of each
 * bend. at() searches the distances; distanceToBend() needs only the spans.
 */
#include "CourseCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kit/KitMath.h"

namespace scenekit::hurdle {
namespace {
constexpr double kStep = 0.5; // metres between the dense points of a straight
constexpr double kArcStep = 0.5;

double cross(P2 a, P2 b) { return a.x * b.z - a.z * b.x; }
double dot(P2 a, P2 b) { return a.x * b.x + a.z * b.z; }
} // namespace

double CourseCurve::yawOf(P2 h) { return std::atan2(h.x, h.z) * 180 / kPi; }

CourseCurve::CourseCurve(const std::vector<P2>& c, double radius) {
    if (c.size() < 2) throw std::runtime_error("a course needs two corners or more");
    for (size_t i = 0; i + 1 < c.size(); ++i)
        if ((c[i + 1] - c[i]).length() < 1) throw std::runtime_error("two corners of a course coincide");
    // Skips a point that repeats the last one, as when a straight starts where an arc ended. So
    // dist_ strictly increases and at() never divides by zero.
    auto add = [&](P2 p) {
        if (!points_.empty()) {
            double d = (p - points_.back()).length();
            if (d < 1e-6) return;
            dist_.push_back(dist_.back() + d);
        } else {
            dist_.push_back(0);
        }
        points_.push_back(p);
    };
    auto straight = [&](P2 from, P2 to) {
        double len = (to - from).length();
        int n = std::max(1, int(std::ceil(len / kStep)));
        for (int k = 0; k <= n; ++k) add(from + (to - from) * (double(k) / n));
    };

    P2 from = c[0];
    std::vector<double> usedBefore(c.size(), 0); // tangent length taken from each leg's end
    for (size_t i = 1; i + 1 < c.size(); ++i) {
        P2 a = (c[i] - c[i - 1]).normalized(), b = (c[i + 1] - c[i]).normalized();
        double turn = std::acos(std::clamp(dot(a, b), -1.0, 1.0));
        // Distance from the corner to where the arc touches each leg: a 90 degree turn at radius
        // 25 takes 25 * tan(45) = 25 m. As a bend may use only half of the leg ahead, that leg
        // must then be 50 m long.
        double t = radius * std::tan(turn / 2);
        if (t + usedBefore[i - 1] > (c[i] - c[i - 1]).length() || t > (c[i + 1] - c[i]).length() / 2 + 1e-9)
            throw std::runtime_error("a rounded corner of a course does not fit between its neighbours");
        usedBefore[i] = t;
        P2 in = c[i] - a * t, out = c[i] + b * t;
        straight(from, in);
        if (turn > 1e-6) {
            // The arc's centre is on the side the course turns to.
            double sign = cross(a, b) < 0 ? 1 : -1; // +1: a right turn
            P2 centre = in + a.right() * (sign * radius);
            double start = std::atan2(in.z - centre.z, in.x - centre.x);
            int n = std::max(2, int(std::ceil(turn * radius / kArcStep)));
            double bendStart = dist_.back();
            for (int k = 1; k <= n; ++k) {
                // The arc's first point is already laid, so k starts at 1. A right turn lowers the
                // angle: coming in along +Z, a 90 degree turn runs from 180 to 90 degrees and
                // leaves along +X.
                double ang = start - sign * turn * double(k) / n;
                add({centre.x + radius * std::cos(ang), centre.z + radius * std::sin(ang)});
            }
            bends_.push_back({bendStart, dist_.back()});
        }
        from = out;
    }
    straight(from, c.back());
}

Pose CourseCurve::at(double s) const {
    size_t n = points_.size();
    auto pose = [](P2 p, P2 h) { return Pose{p, h, yawOf(h)}; };
    if (s <= 0) {
        P2 h = (points_[1] - points_[0]).normalized();
        return pose(points_[0] + h * s, h);
    }
    if (s >= dist_.back()) {
        P2 h = (points_[n - 1] - points_[n - 2]).normalized();
        return pose(points_[n - 1] + h * (s - dist_.back()), h);
    }
    // s lies strictly inside the course here, so the first point beyond it has an index from 1 to
    // n - 1 and the point before it exists.
    size_t i = size_t(std::upper_bound(dist_.begin(), dist_.end(), s) - dist_.begin());
    double u = (s - dist_[i - 1]) / (dist_[i] - dist_[i - 1]);
    P2 h = (points_[i] - points_[i - 1]).normalized();
    return pose(points_[i - 1] + (points_[i] - points_[i - 1]) * u, h);
}

double CourseCurve::distanceToBend(double s) const {
    // Stays at 1e9 for a course without bends.
    double best = 1e9;
    for (auto [a, b] : bends_) {
        if (s >= a && s <= b) return 0;
        best = std::min({best, std::fabs(s - a), std::fabs(s - b)});
    }
    return best;
}

} // namespace scenekit::hurdle
