#pragma once
// A point or direction on the ground (x, z), for the builders that lay out roads and courses.
namespace scenekit {

struct P2 {
    double x = 0, z = 0;
    P2 operator+(const P2& o) const { return {x + o.x, z + o.z}; }
    P2 operator-(const P2& o) const { return {x - o.x, z - o.z}; }
    P2 operator*(double s) const { return {x * s, z * s}; }
    double length() const;
    // The unit vector; +Z for a vector too short to have a direction.
    P2 normalized() const;
    // The right-hand side of a heading (left-handed world, +X right of +Z).
    P2 right() const { return {z, -x}; }
};

} // namespace scenekit
