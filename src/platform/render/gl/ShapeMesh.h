#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/media/Renderer.h"

namespace rt {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

// Triangles wind counter-clockwise seen from outside (right-handed object space).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

// The unit meshes of the renderer's shapes, built once and shared by every renderer of that
// shape. Each fills [-0.5, 0.5] on its axes, so a renderer's `size` is its scale:
//   box      the unit cube
//   cylinder diameter 1 in XZ, height 1 along Y, with flat caps
//   sphere   diameter 1
//   plane    1 x 1 in XZ at y = 0, with a face on both sides (seen from below too)
//   capsule  diameter 1 in XZ; its height along Y is `heightRatio` (>= 1), so that drawn at
//            scale (size.x, size.y / heightRatio, size.z) the end caps stay round
class ShapeMesh {
public:
    // Round enough at the sizes the game draws, and light on a software rasteriser's vertex stage.
    static constexpr int kSegments = 16; // around the Y axis
    static constexpr int kRings = 10;    // pole to pole of a sphere
    // For shapes far away and for the shadow map.
    static constexpr int kCoarseSegments = 8;
    static constexpr int kCoarseRings = 6;

    static MeshData box();
    static MeshData cylinder(int segments = kSegments);
    static MeshData sphere(int segments = kSegments, int rings = kRings);
    static MeshData plane();
    static MeshData capsule(float heightRatio, int segments = kSegments, int rings = kRings);

    // Capsules are cached by their height-to-diameter ratio in tenths: the key of a size.
    static int capsuleKey(const Vec3& size);
    static float capsuleRatio(int key) { return float(key) / 10.0f; }
};

} // namespace rt
