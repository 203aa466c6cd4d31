#pragma once
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace rt {

// A 4x4 matrix for drawing, column-major as OpenGL reads it: m[col * 4 + row].
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(const Vec3& p) const; // with the perspective divide
    Vec3 transformVector(const Vec3& v) const;
    Vec3 column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}; }
    Vec3 translation() const { return column(3); }
    Mat4 inverse() const; // identity for a singular matrix

    static Mat4 identity() { return {}; }
    static Mat4 translate(const Vec3& t);
    static Mat4 scale(const Vec3& s);
    static Mat4 rotate(const Quat& q);
    // translate(p) * rotate(q) * scale(s), built directly.
    static Mat4 trs(const Vec3& p, const Quat& q, const Vec3& s);
    static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // The view of an eye at `position` with the given world rotation. The eye looks along its
    // forward axis (+Z) with its right axis (+X) drawn to the right of the screen, as the game's
    // conventions say; that is a mirror of OpenGL's right-handed view space, so front faces wind
    // clockwise on screen (see SceneRenderer).
    static Mat4 view(const Vec3& position, const Quat& rotation);
};

} // namespace rt
