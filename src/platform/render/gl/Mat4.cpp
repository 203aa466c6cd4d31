/*
 * Builds, combines and inverts the matrices that carry a shape's points into the world, then into
 * the eye's space and on to clip space. The builders start from the identity that a new Mat4 holds
 * and overwrite the entries that differ. A product applies its right-hand factor first, so the
 * whole path reads perspective * view * trs. The view puts what lies ahead at negative z, which
 * both projections expect; perspective moves that distance into w, and transformPoint divides by
 * it. No state is shared: each operation returns a new value.
 */
#include "platform/render/gl/Mat4.h"

#include <cmath>
#include <utility>

#include "platform/core/MathConstants.h"

namespace rt {

// The right-hand matrix acts first: (a * b) applied to a point is a applied to b's result.
// Swapping the factors of translate(5, 0, 0) * scale(2, 2, 2) would move x = 1 to 12 instead of 7.
Mat4 Mat4::operator*(const Mat4& o) const {
    // A separate result keeps both operands intact while they are still being read, so a = a * b
    // and a * a work.
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // A w of 1, as affine matrices give, needs no division. A w of 0 has no finite point, so the
    // undivided coordinates come back. A negative w, a point behind a perspective eye, is still
    // divided, which flips the signs of x and y; callers that care must rule such points out
    // first.
    if (w != 0 && w != 1) return {x / w, y / w, z / w};
    return {x, y, z};
}

// Leaves out the fourth column, so a translation has no effect on a direction or an offset. The
// length follows the matrix's scale and is not normalised. Surface normals under an uneven scale
// need the inverse scale instead, as the surface vertex shader does it.
Vec3 Mat4::transformVector(const Vec3& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::inverse() const {
    // Gauss-Jordan elimination with partial pivoting on [A | I].
    float a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = at(r, c);
            a[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        // Taking the largest remaining entry of the column keeps the divisor away from zero and
        // limits rounding error. It is also needed for invertible matrices with a zero on the
        // diagonal, such as a quarter turn.
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // No usable pivot means the matrix is singular, for example scale(1, 0, 1). The caller
        // gets the identity and cannot tell it from a true inverse. The threshold is absolute, so
        // extremely small scales count as singular too.
        if (std::fabs(a[pivot][col]) < 1e-20f) return Mat4{};
        // All eight columns move together, so the right half records the row exchange and needs no
        // reordering at the end.
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[col][c], a[pivot][c]);
        // Taken before the loop, because the loop turns a[col][col] itself into 1 on the way and
        // the later columns still need the old pivot.
        float inv = 1.0f / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= inv;
        // Clears the column above the pivot as well as below it, so the left half ends as the
        // identity and no back substitution is needed.
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            // Copied for the same reason as the pivot: the entry becomes 0 partway through the
            // row, and the columns after it would then subtract nothing.
            float f = a[r][col];
            if (f == 0) continue;
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.at(r, c) = a[r][c + 4];
    return out;
}

Mat4 Mat4::translate(const Vec3& t) {
    Mat4 r;
    // Elements 12 to 14 are the fourth column, which a point picks up through its implied w of 1.
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::scale(const Vec3& s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Mat4 Mat4::rotate(const Quat& q) { return trs({}, q, Vec3::one()); }

// Expects a unit quaternion; another length would distort the axes. Each scale factor multiplies a
// whole column, so the scale acts along the shape's own axes before the turn. A quarter turn about
// Z has w * w = z * z = 0.5 and unit scale gives m[0] = 0, m[1] = 1, m[4] = -1: X turns to Y, and
// Y to -X.
Mat4 Mat4::trs(const Vec3& p, const Quat& q, const Vec3& s) {
    float w = q.w, x = q.x, y = q.y, z = q.z;
    Mat4 r;
    r.m[0] = (1 - 2 * (y * y + z * z)) * s.x;
    r.m[1] = (2 * (x * y + w * z)) * s.x;
    r.m[2] = (2 * (x * z - w * y)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (x * y - w * z)) * s.y;
    r.m[5] = (1 - 2 * (x * x + z * z)) * s.y;
    r.m[6] = (2 * (y * z + w * x)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (x * z + w * y)) * s.z;
    r.m[9] = (2 * (y * z - w * x)) * s.z;
    r.m[10] = (1 - 2 * (x * x + y * y)) * s.z;
    r.m[11] = 0;
    r.m[12] = p.x;
    r.m[13] = p.y;
    r.m[14] = p.z;
    r.m[15] = 1;
    return r;
}

// The angle is the vertical one; aspect, width over height, narrows x only. n and f are positive
// distances ahead of the eye and must differ.
Mat4 Mat4::perspective(float fovYDegrees, float aspect, float n, float f) {
    float t = 1.0f / std::tan(radiansOf(fovYDegrees) / 2);
    Mat4 r;
    r.m[0] = t / aspect;
    r.m[5] = t;
    // Maps the near plane to depth -1 and the far one to 1. With n = 1 and f = 3 this is -2 and
    // m[14] is -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
    r.m[10] = (f + n) / (n - f);
    // Puts -z, the distance ahead, into w. m[15] has to be cleared from the identity's 1, or w
    // would be one too large.
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    r.m[15] = 0;
    return r;
}

// Maps the box to -1..1 on each axis with w left at 1, so depth stays linear in distance. For l =
// 0 and r_ = 10 the factor is 0.2 and the offset -1: x = 0 lands on -1 and x = 10 on 1. Opposite
// sides must differ, since their distance is the divisor.
Mat4 Mat4::orthographic(float l, float r_, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0] = 2 / (r_ - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    r.m[12] = -(r_ + l) / (r_ - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

// Inverts the eye's placement directly: for a unit rotation the inverse is the transpose, so the
// axes become rows and the offsets are dot products with the position.
Mat4 Mat4::view(const Vec3& pos, const Quat& rot) {
    Vec3 right = rot * Vec3::right(), up = rot * Vec3::up(), fwd = rot * Vec3::forward();
    // Rows: screen right, screen up, and -forward (OpenGL eyes look down -Z).
    Mat4 v;
    v.at(0, 0) = right.x; v.at(0, 1) = right.y; v.at(0, 2) = right.z; v.at(0, 3) = -Vec3::dot(right, pos);
    v.at(1, 0) = up.x;    v.at(1, 1) = up.y;    v.at(1, 2) = up.z;    v.at(1, 3) = -Vec3::dot(up, pos);
    // The offset is positive because the row is already negated. An unturned eye at z = 10 sees a
    // point at z = 15 as -15 + 10 = -5, five metres ahead.
    v.at(2, 0) = -fwd.x;  v.at(2, 1) = -fwd.y;  v.at(2, 2) = -fwd.z;  v.at(2, 3) = Vec3::dot(fwd, pos);
    return v;
}

} // namespace rt
