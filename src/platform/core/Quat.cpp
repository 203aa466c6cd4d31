/*
 * Rotation arithmetic on quaternions stored as w, x, y, z, with angles in degrees at the
 * interface. Euler angles and look directions are converted to quaternions, which are then
 * combined, applied to vectors or blended. Rotating, blending and measuring angles expect unit
 * length and do not normalise their inputs.
 */
#include "platform/core/Quat.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathConstants.h"

namespace rt {
namespace {

// Maps into [0, 360): -90 becomes 270 and 725 becomes 5. fmod keeps the sign, hence the addition.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0; // avoid 359.99997 for a rotation that is really 0
    return a;
}
} // namespace

Quat Quat::axisAngle(const Vec3& axis, float degrees) {
    Vec3 n = axis.normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {std::cos(h), n.x * s, n.y * s, n.z * s};
}

// The rightmost factor acts first: z, then x, then y. toEuler depends on this order.
Quat Quat::fromEuler(const Vec3& d) {
    return axisAngle(Vec3::up(), d.y) * axisAngle(Vec3::right(), d.x) * axisAngle(Vec3::forward(), d.z);
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler: R = Ry * Rx * Rz.
    Quat q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the value just past 1, where asin would give NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Near x = ±90 the y and z turns share one axis, so z is set to 0 and y takes both: (90, 30,
    // 10) comes back as about (90, 20, 0).
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::asin(sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    return {wrap360(ex * kRadToDeg), wrap360(ey * kRadToDeg), wrap360(ez * kRadToDeg)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z,
            w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::rotate(const Vec3& v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
}

Quat Quat::normalized() const {
    float l = std::sqrt(w * w + x * x + y * y + z * z);
    if (l < 1e-12f) return identity();
    return {w / l, x / l, y / l, z / l};
}

Quat Quat::lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() < 1e-12f) return identity();
    Vec3 r = Vec3::cross(up, f);
    if (r.lengthSquared() < 1e-12f) r = Vec3::cross(Vec3::forward(), f); // looking straight up or down
    r = r.normalized();
    Vec3 u = Vec3::cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a component that is large enough, keeping the division
    // stable. A half turn about y has trace -1 and takes the m11 branch: s = 4, y = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
    }
    return q.normalized();
}

Quat Quat::slerp(const Quat& a, const Quat& b0, float t) {
    Quat b = b0;
    float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // q and -q are the same rotation; flipping the sign takes the shorter way round.
    if (d < 0) { b = {-b.w, -b.x, -b.y, -b.z}; d = -d; }
    // For nearly equal rotations sin(th) approaches 0, so a normalised linear blend replaces the
    // division below.
    if (d > 0.9995f) {
        return Quat{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb};
}

float Quat::angle(const Quat& a, const Quat& b) {
    // The absolute value makes q and -q zero degrees apart and limits the result to 180.
    float d = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

} // namespace rt
