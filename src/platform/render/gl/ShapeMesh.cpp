/*
 * Builds the renderer's basic shapes in memory as indexed triangles, each vertex carrying a
 * position and a unit normal. The shapes are centred on the origin and one unit across, so a
 * capsule alone needs its proportions given. Round shapes go through one path: a profile from
 * bottom to top is swept around Y, and a cylinder then gets its two lids. Flat faces are listed
 * corner by corner. Every triangle runs counter-clockwise seen from the side its normal points to,
 * which back-face culling relies on.
 */
#include "platform/render/gl/ShapeMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathConstants.h"

namespace rt {

namespace {


// Indices have 16 bits, so a mesh must stay within 65536 vertices or they would wrap round to
// earlier ones.
uint16_t addVertex(MeshData& m, Vec3 p, Vec3 n) {
    m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
    return uint16_t(m.vertices.size() - 1);
}

void addQuad(MeshData& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    // a b c d counter-clockwise seen from the front.
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A surface of revolution about Y from a profile of (radius, y) points with their normals in
// the XZ-radial plane, from bottom to top.
struct ProfilePoint {
    float radius, y, normalRadial, normalY;
};

// Each profile point gives a row of segments + 1 vertices. The last repeats the first one's place
// at the full turn, so the quads need no wrap-around at the seam. `base` lets the sweep be added
// to a mesh that already has vertices.
void revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    uint16_t base = uint16_t(m.vertices.size());
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            float cx = std::cos(a), cz = std::sin(a);
            addVertex(m, {p.radius * cx, p.y, p.radius * cz}, Vec3{p.normalRadial * cx, p.normalY, p.normalRadial * cz}.normalized());
        }
    int row = segments + 1;
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            uint16_t a = uint16_t(base + r * row + s), b = uint16_t(a + 1);
            uint16_t c = uint16_t(a + row + 1), d = uint16_t(a + row);
            // Going round with growing angle from +X towards +Z, then up: seen from outside
            // that is clockwise, so the quad is listed the other way round.
            if (profile[r].radius == 0 && profile[r + 1].radius == 0) continue;
            addQuad(m, a, d, c, b);
        }
}

// The rim has vertices of its own rather than the wall's, because its normals point along Y and
// the edge must stay sharp. The sign of `ny` also picks the winding.
void disc(MeshData& m, float y, float ny, int segments) {
    uint16_t centre = addVertex(m, {0, y, 0}, {0, ny, 0});
    uint16_t first = uint16_t(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / float(segments);
        addVertex(m, {0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0, ny, 0});
    }
    for (int s = 0; s < segments; ++s) {
        uint16_t a = uint16_t(first + s), b = uint16_t(first + s + 1);
        if (ny > 0) m.indices.insert(m.indices.end(), {centre, b, a});
        else m.indices.insert(m.indices.end(), {centre, a, b});
    }
}

} // namespace

MeshData ShapeMesh::box() {
    MeshData m;
    // One face per axis direction: normal n, and two in-face axes u, v with u x v = n.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    // Corners are not shared between faces, as each needs its face's normal: 24 vertices and 36
    // indices in all. For +X the first corner is (0.5, -0.5, 0.5).
    for (auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        Vec3 c = n * 0.5f;
        uint16_t a = addVertex(m, c - u * 0.5f - v * 0.5f, n);
        uint16_t b = addVertex(m, c + u * 0.5f - v * 0.5f, n);
        uint16_t cc = addVertex(m, c + u * 0.5f + v * 0.5f, n);
        uint16_t d = addVertex(m, c - u * 0.5f + v * 0.5f, n);
        addQuad(m, a, b, cc, d);
    }
    return m;
}

MeshData ShapeMesh::cylinder(int segments) {
    MeshData m;
    revolve(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
    disc(m, 0.5f, 1, segments);
    disc(m, -0.5f, -1, segments);
    return m;
}

MeshData ShapeMesh::sphere(int segments, int rings) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        // From the bottom pole at -90 degrees to the top one at +90: with 8 rings each step is
        // 22.5 degrees, and r = 4 is the equator.
        float phi = -kPi / 2 + kPi * float(r) / float(rings);
        float c = std::cos(phi), s = std::sin(phi);
        profile.push_back({0.5f * c, 0.5f * s, c, s});
    }
    revolve(m, profile, segments);
    return m;
}

MeshData ShapeMesh::plane() {
    MeshData m;
    uint16_t a = addVertex(m, {-0.5f, 0, 0.5f}, {0, 1, 0});
    uint16_t b = addVertex(m, {0.5f, 0, 0.5f}, {0, 1, 0});
    uint16_t c = addVertex(m, {0.5f, 0, -0.5f}, {0, 1, 0});
    uint16_t d = addVertex(m, {-0.5f, 0, -0.5f}, {0, 1, 0});
    addQuad(m, a, b, c, d);
    // The underside repeats the corners with the normal down and the opposite winding, so the
    // plane can be seen and lit from below too.
    uint16_t e = addVertex(m, {-0.5f, 0, -0.5f}, {0, -1, 0});
    uint16_t f = addVertex(m, {0.5f, 0, -0.5f}, {0, -1, 0});
    uint16_t g = addVertex(m, {0.5f, 0, 0.5f}, {0, -1, 0});
    uint16_t h = addVertex(m, {-0.5f, 0, 0.5f}, {0, -1, 0});
    addQuad(m, e, f, g, h);
    return m;
}

// The diameter stays 1 and `heightRatio` is the total height: at 3, `half` is 1 and the poles lie
// at -1.5 and 1.5. At 1 or less it is a sphere.
MeshData ShapeMesh::capsule(float heightRatio, int segments, int rings) {
    MeshData m;
    float half = std::max(0.0f, heightRatio / 2 - 0.5f); // half length of the straight part
    int capRings = std::max(2, rings / 2);
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= capRings; ++r) { // bottom cap, pole to equator
        float phi = -kPi / 2 + (kPi / 2) * float(r) / float(capRings);
        float c = std::cos(phi), s = std::sin(phi);
        profile.push_back({0.5f * c, -half + 0.5f * s, c, s});
    }
    // The equator comes a second time, at +half; the strip between the two equator rows is the
    // straight wall.
    for (int r = 0; r <= capRings; ++r) { // top cap, equator to pole
        float phi = (kPi / 2) * float(r) / float(capRings);
        float c = std::cos(phi), s = std::sin(phi);
        profile.push_back({0.5f * c, half + 0.5f * s, c, s});
    }
    revolve(m, profile, segments);
    return m;
}

// Height over the wider horizontal side, in tenths, so capsules of nearly the same proportions get
// the same key: size (1, 2.04, 0.5) gives 20. Keys run from 10 to 200, and a capsule without width
// counts as ratio 1.
int ShapeMesh::capsuleKey(const Vec3& size) {
    float diameter = std::max(std::fabs(size.x), std::fabs(size.z));
    float ratio = diameter > 1e-6f ? std::fabs(size.y) / diameter : 1.0f;
    ratio = std::clamp(ratio, 1.0f, 20.0f);
    return int(std::lround(ratio * 10.0f));
}

} // namespace rt
