/*
 * Places oriented boxes in the world and tests them against sight lines and each other.
 * Frame::at() turns a position and Euler angles into axes, then() chains frames from parent to
 * child, and Box::in() takes over a frame's axes for a box. The tests project onto those axes and
 * rely on them being unit length and perpendicular, which rotations preserve. Both tests use
 * kGraze so that mere contact does not count as a hit.
 */
#include "kit/Boxes.h"

#include <algorithm>
#include <cmath>

#include "kit/KitMath.h"

namespace scenekit {
namespace {

constexpr double kGraze = 1e-6; // a sight line this close to a face only touches it

V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

double component(V3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Rotations of the runtime's Euler convention, each about one world axis (right-handed).
V3 aboutX(V3 v, double deg) {
    double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
V3 aboutY(V3 v, double deg) {
    double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
V3 aboutZ(V3 v, double deg) {
    double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

} // namespace

V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Frame Frame::at(V3 position, V3 e) {
    Frame f;
    f.origin = position;
    const V3 unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Roll is applied first, then pitch, then yaw; another order gives a different frame once two
    // angles are nonzero. Pitch 90 alone takes +Z to -Y, and yaw 90 alone takes +Z to +X.
    for (int i = 0; i < 3; ++i) f.axes[i] = aboutY(aboutX(aboutZ(unit[i], e.z), e.x), e.y);
    return f;
}

Frame Frame::then(const Frame& local) const {
    Frame f;
    f.origin = point(local.origin);
    for (int i = 0; i < 3; ++i) f.axes[i] = direction(local.axes[i]);
    return f;
}

V3 Frame::point(V3 l) const { return origin + direction(l); }

V3 Frame::direction(V3 l) const { return axes[0] * l.x + axes[1] * l.y + axes[2] * l.z; }

Box Box::in(const Frame& f, V3 centre, V3 size) {
    Box b;
    b.centre = f.point(centre);
    for (int i = 0; i < 3; ++i) b.axes[i] = f.axes[i];
    b.half = size * 0.5;
    return b;
}

// The frame already stands at the centre, so the box's own offset is zero. Size {2, 3, 10} at yaw
// 90 spans 10 along X and 2 along Z.
Box Box::upright(V3 centre, V3 size, double yaw) { return in(Frame::at(centre, {0, yaw, 0}), {}, size); }

bool Box::crosses(V3 a, V3 b) const {
    // Slabs along the box's own axes: the part of the segment inside all three.
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        // Shrinking the box keeps a line that runs along a face outside it. A box without
        // thickness, such as doorSide() returns, is therefore never crossed.
        double h = component(half, i) - kGraze;
        if (h <= 0) return false;
        double p = dot(a - centre, axes[i]), d = dot(b - a, axes[i]);
        // Parallel to this pair of faces the division below would fail; the line is either outside
        // the slab throughout or not limited by it.
        if (std::fabs(d) < 1e-12) {
            if (std::fabs(p) >= h) return false;
            continue;
        }
        // Entry and exit as fractions of the segment: with half extent 1, going from -3 to 3 gives
        // about 1/3 and 2/3. The swap below handles travel against the axis.
        double ta = (-h - p) / d, tb = (h - p) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 >= t1) return false;
    }
    return true;
}

bool Box::overlaps(const Box& o) const {
    // Two convex boxes are apart exactly when their shadows on one of these 15 axes are.
    V3 between = o.centre - centre;
    auto apart = [&](V3 axis) {
        double len = std::sqrt(dot(axis, axis));
        if (len < 1e-9) return false; // parallel edges: a face axis decides
        axis = axis * (1 / len);
        // Sum of both boxes' half shadows on the axis. Half extents 1 and 2 with centres 3 apart
        // only touch, which counts as apart.
        double r = 0;
        for (int i = 0; i < 3; ++i)
            r += component(half, i) * std::fabs(dot(axes[i], axis)) + component(o.half, i) * std::fabs(dot(o.axes[i], axis));
        return std::fabs(dot(between, axis)) >= r - kGraze;
    };
    // Six face axes first, then the nine edge cross products, which catch boxes separated only
    // edge to edge.
    for (int i = 0; i < 3; ++i)
        if (apart(axes[i]) || apart(o.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (apart(cross(axes[i], o.axes[j]))) return false;
    return true;
}

// Adds up how far each half axis reaches along each world axis, ignoring sign. Half extents of 1
// and 1 turned by 45 degrees reach about 1.41.
void Box::bounds(V3& lo, V3& hi) const {
    V3 reach;
    for (int i = 0; i < 3; ++i) {
        V3 a = axes[i] * component(half, i);
        reach = reach + V3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
    }
    lo = centre - reach;
    hi = centre + reach;
}

} // namespace scenekit
