#pragma once
#include "platform/core/Vec3.h"

namespace rt {

// Unit quaternion. Euler angles are in degrees and compose as yaw (Y) * pitch (X) * roll (Z),
// so a rotation of (0, 90, 0) turns the forward axis +Z towards +X.
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    constexpr Quat() = default;
    constexpr Quat(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}

    static constexpr Quat identity() { return {}; }
    static Quat axisAngle(const Vec3& axis, float degrees);
    static Quat fromEuler(const Vec3& degrees);
    // Rotation whose forward axis points along `forward` with the given up hint.
    static Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3::up());
    static Quat slerp(const Quat& a, const Quat& b, float t);
    static float angle(const Quat& a, const Quat& b); // degrees between two rotations

    Vec3 toEuler() const; // degrees, each in [0, 360)
    Quat operator*(const Quat& o) const;
    Vec3 rotate(const Vec3& v) const;
    Quat inverse() const { return {w, -x, -y, -z}; }
    Quat normalized() const;
    bool operator==(const Quat& o) const { return w == o.w && x == o.x && y == o.y && z == o.z; }
};

inline Vec3 operator*(const Quat& q, const Vec3& v) { return q.rotate(v); }

} // namespace rt
