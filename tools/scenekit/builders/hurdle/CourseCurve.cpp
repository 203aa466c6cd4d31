/*
 * Turns a list of corners into dense points with a running distance, replacing each corner that
 * turns by an arc tangent to both legs. All of this happens during construction, which also keeps
 * the span of distances each arc covers for distanceToBend(). Distances are summed over the chords
 * between points, so the bend spans and the centre line share one measure.
 */
#include "CourseCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>


namespace scenekit::hurdle {
namespace {
constexpr double kStep = 0.5; // metres between the dense points of a straight
constexpr double kArcStep = 0.5;

double cross(P2 a, P2 b) { return a.x * b.z - a.z * b.x; }
double dot(P2 a, P2 b) { return a.x * b.x + a.z * b.z; }
} // namespace

// bends_ is declared before line_, so it already exists when rounded() fills it here; swapping the
// two members would break this.
CourseCurve::CourseCurve(const std::vector<P2>& c, double radius) : line_(rounded(c, radius, bends_)) {}

CentreLine CourseCurve::rounded(const std::vector<P2>& c, double radius, std::vector<std::pair<double, double>>& bends) {
    if (c.size() < 2) throw std::runtime_error("a course needs two corners or more");
    for (size_t i = 0; i + 1 < c.size(); ++i)
        if ((c[i + 1] - c[i]).length() < 1) throw std::runtime_error("two corners of a course coincide");
    std::vector<P2> points;
    std::vector<double> dist;
    auto add = [&](P2 p) {
        if (!points.empty()) {
            double d = (p - points.back()).length();
            // Drops the point shared by a straight and the arc next to it, so distances strictly
            // increase.
            if (d < 1e-6) return;
            dist.push_back(dist.back() + d);
        } else {
            dist.push_back(0);
        }
        points.push_back(p);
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
        // Rounding can push the dot product just past 1, where acos gives NaN.
        double turn = std::acos(std::clamp(dot(a, b), -1.0, 1.0));
        double t = radius * std::tan(turn / 2);
        // The tangent must fit what the previous corner left of the incoming leg, and half of the
        // outgoing one. With radius 25 a 90-degree turn takes 25 * tan(45 degrees) = 25 m of each
        // leg, so the outgoing leg needs 50 m.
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
            double bendStart = dist.back();
            for (int k = 1; k <= n; ++k) {
                double ang = start - sign * turn * double(k) / n;
                add({centre.x + radius * std::cos(ang), centre.z + radius * std::sin(ang)});
            }
            bends.push_back({bendStart, dist.back()});
        }
        from = out;
    }
    straight(from, c.back());
    return CentreLine(std::move(points), std::move(dist), {});
}

double CourseCurve::distanceToBend(double s) const {
    double best = 1e9;
    for (auto [a, b] : bends_) {
        if (s >= a && s <= b) return 0;
        best = std::min({best, std::fabs(s - a), std::fabs(s - b)});
    }
    // A course without bends gives 1e9, which passes any clearance test.
    return best;
}

} // namespace scenekit::hurdle
