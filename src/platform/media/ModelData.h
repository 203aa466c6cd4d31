#pragma once
// A glTF 2.0 binary (.glb) as the game uses it, already in the game's axes: glTF's +X right,
// +Y up and front -Z become the game's +X right, +Y up, +Z forward (z is negated, so every
// triangle's winding is turned back to counter-clockwise seen from outside, as ShapeMesh's).
//
//   ModelNode      the node tree: names, parents, local transforms, the mesh each draws. Read
//                  when a scene names the model: all the game itself needs, and cheap
//   ModelDrawing   what only a window draws: triangles, materials, pictures, animation clips.
//                  Read from the file the first time drawing() is asked, so a headless run
//                  never pays for it
//
// One ModelData per file and process (ModelLibrary shares them). Errors are ModelError, whose
// message names the file.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace rt {

class ModelError : public std::runtime_error {
public:
    explicit ModelError(const std::string& what) : std::runtime_error(what) {}
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vec3 translation;
    Quat rotation;
    Vec3 scale = Vec3::one();
    int mesh = -1; // into ModelDrawing::meshes
};

struct ModelVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

struct ModelPrimitive {
    int id = 0; // unique in the process, in the order primitives were read (a window's mesh key)
    std::vector<ModelVertex> vertices;
    std::vector<uint16_t> indices; // triangles
    int material = -1;             // into ModelDrawing::materials; -1 a plain grey
    bool flat = false;             // every triangle's three normals alike (a faceted mesh)
    Vec3 centre;                   // bounding sphere in the mesh's frame
    float radius = 0;
};

struct ModelMesh {
    std::vector<ModelPrimitive> primitives;
};

struct ModelMaterial {
    std::string name;
    Color baseColor;
    Color emissive{0, 0, 0, 1};
    int image = -1; // the base colour's picture, into ModelDrawing::images
    // Whether the emissive colour is what shows (a lamp, a lit sign): then it is drawn unlit.
    bool emits() const { return emissive.r + emissive.g + emissive.b > 0.05f; }
};

// A picture as the file holds it (PNG or JPEG bytes): the window decodes it.
struct ModelImage {
    std::string mimeType;
    std::vector<uint8_t> encoded;
};

// A node animation: key frames of translation, rotation or scale of nodes.
struct ModelClip {
    struct Channel {
        enum class Path { Translation, Rotation, Scale };
        int node = -1;
        Path path = Path::Translation;
        bool step = false;         // hold each key (STEP) rather than blend (LINEAR)
        std::vector<float> times;  // seconds, rising
        std::vector<float> values; // 3 (or 4 for a rotation: x, y, z, w) per key, game axes
    };
    std::string name;
    float length = 0; // seconds
    std::vector<Channel> channels;
};

struct ModelDrawing {
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelImage> images;
    std::vector<ModelClip> clips;

    int triangles() const;
    const ModelClip* clip(const std::string& name) const;
};

class ModelData {
public:
    // Reads the node tree of a .glb file; throws ModelError naming `shownName`.
    static std::shared_ptr<ModelData> read(const std::string& path, const std::string& shownName);

    const std::string& file() const { return path_; }
    const std::vector<ModelNode>& nodes() const { return nodes_; }
    const std::vector<int>& roots() const { return roots_; }
    // The first node of that name, or -1.
    int node(const std::string& name) const;

    // Read on first use; throws ModelError (the file changed under the game, say).
    const ModelDrawing& drawing() const;

private:
    std::string path_, shownName_;
    std::vector<ModelNode> nodes_;
    std::vector<int> roots_;
    mutable std::unique_ptr<ModelDrawing> drawing_;
};

} // namespace rt
