#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/gl/ShapeMesh.h"

using namespace rt;

namespace {

Vec3 pos(const MeshVertex& v) { return {v.px, v.py, v.pz}; }
Vec3 nrm(const MeshVertex& v) { return {v.nx, v.ny, v.nz}; }

struct ShapeCase {
    const char* name;
    std::function<MeshData()> make;
    Vec3 halfExtent; // the mesh must fill exactly this box
};

class ShapeMeshTest : public ::testing::TestWithParam<ShapeCase> {};

} // namespace

// Back-face culling and the mirrored view both rely on every triangle winding counter-clockwise
// seen from outside, that is with its geometric normal along the vertex normals; a flipped face
// would vanish from the screen.
TEST_P(ShapeMeshTest, TrianglesFaceOutwardsAndFillTheUnitBox) {
    const ShapeCase& c = GetParam();
    MeshData m = c.make();
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    int faces = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &d = m.vertices[m.indices[i + 2]];
        Vec3 g = Vec3::cross(pos(b) - pos(a), pos(d) - pos(a));
        if (g.length() < 1e-7f) continue; // the rings at a sphere's poles
        Vec3 n = nrm(a) + nrm(b) + nrm(d);
        EXPECT_GT(Vec3::dot(g, n), 0) << c.name << " triangle " << i / 3;
        ++faces;
    }
    EXPECT_GT(faces, 0);

    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(nrm(v).length(), 1.0f, 1e-4f) << c.name;
        lo = {std::fmin(lo.x, v.px), std::fmin(lo.y, v.py), std::fmin(lo.z, v.pz)};
        hi = {std::fmax(hi.x, v.px), std::fmax(hi.y, v.py), std::fmax(hi.z, v.pz)};
    }
    EXPECT_NEAR(hi.x, c.halfExtent.x, 1e-5f) << c.name;
    EXPECT_NEAR(hi.y, c.halfExtent.y, 1e-5f) << c.name;
    EXPECT_NEAR(hi.z, c.halfExtent.z, 1e-3f) << c.name; // 24 segments reach z = 0.5 * sin(90 deg)
    EXPECT_NEAR(lo.x, -c.halfExtent.x, 1e-5f) << c.name;
    EXPECT_NEAR(lo.y, -c.halfExtent.y, 1e-5f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeMeshTest,
    ::testing::Values(ShapeCase{"box", [] { return ShapeMesh::box(); }, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"cylinder", [] { return ShapeMesh::cylinder(); }, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"sphere", [] { return ShapeMesh::sphere(); }, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"plane", [] { return ShapeMesh::plane(); }, {0.5f, 0.0f, 0.5f}},
                      ShapeCase{"capsule", [] { return ShapeMesh::capsule(3.0f); }, {0.5f, 1.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

// A capsule drawn at its size must keep round ends: the mesh's height ratio is the size's,
// bucketed, and never below a sphere's.
TEST(CapsuleKeyTest, BucketsTheHeightToDiameterRatio) {
    EXPECT_EQ(ShapeMesh::capsuleKey({0.5f, 1.8f, 0.5f}), 36);
    EXPECT_EQ(ShapeMesh::capsuleKey({1, 1, 1}), 10);
    EXPECT_EQ(ShapeMesh::capsuleKey({2, 1, 2}), 10);   // squat: a sphere squashed, not a negative tube
    EXPECT_EQ(ShapeMesh::capsuleKey({0, 0, 0}), 10);   // degenerate sizes do not divide by zero
    EXPECT_EQ(ShapeMesh::capsuleKey({0.1f, 50, 0.1f}), 200); // capped
    EXPECT_FLOAT_EQ(ShapeMesh::capsuleRatio(ShapeMesh::capsuleKey({0.5f, 1.8f, 0.5f})), 3.6f);
}
