#pragma once
// The still world's light for the Low drawing, baked into a light map seen from above:
//   sort      which of a frame's shapes are still. What a scene shows in the first frame the map
//             is made for counts as still until it moves; what comes later, once it has stood
//             still for kStillFrames frames. A shape that moves leaves the map for good (it is
//             lit live and gets a shadow of its own). The map is made again for a new scene
//             (most of what it held gone) and when the sun changes
//   tiles     the map is cut into tiles of kTile texels; a tile is baked when the camera first
//             comes within kBakeRadius of it, and again only when a still shape whose shadow
//             reaches it moves, goes or settles: kTilesPerFrame tiles a frame at most, the ones
//             nearest the camera first, so no frame pays for a whole map (till then a tile draws
//             as the moving shapes do, lit per vertex)
//   bake      for a tile: the depth from the sun of the still shapes whose shadow may reach it,
//             then the still surfaces of the ground (up to kGroundLayer above it: roads,
//             pavements, grass; not what stands on it) drawn from straight above with the High surface programs in that shadow
//             (patterns, sun, sky, shadows; no fog, which the Low programs add); alpha 1 where
//             a surface is
//   lookup    the uniforms and the texture the BAKED Low programs read (LowShaders.h)
// Frames are counted, never timed, so what is baked when is the same on every run.
// Needs a current OpenGL context.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/Mat4.h"

namespace rt {

class BakedLight {
public:
    struct Settings {
        int maxSize = 2048;        // texels a side of the light map, at most
        float texelMetres = 0.25f; // at least this many metres a texel
    };

    static constexpr int kTile = 128;          // texels a side of a tile
    static constexpr int kTileShadow = 256;    // texels a side of a tile's shadow map
    static constexpr int kTilesPerFrame = 1;
    static constexpr float kBakeRadius = 160;  // metres from the camera a tile is baked within
    static constexpr int kStillFrames = 60;    // before a shape that came later is baked
    static constexpr float kMargin = 12;       // metres of map beyond the still surfaces
    static constexpr float kGroundRadius = 250; // wider shapes (the ground) do not widen the map
    static constexpr float kShadowReach = 120; // metres a shadow is followed along the ground
    static constexpr float kGroundLayer = 0.75f; // metres over the ground the map's surfaces reach

    // Draws the given shapes with the program in use (the instance layout of SceneShaders.h,
    // the full meshes).
    using DrawPlain = std::function<void(std::vector<const DrawItem*>&)>;
    // Draws them with the High surface programs through `viewProj`, lit by the sun in the
    // shadow map bound to ShadowMap::kTextureUnit (world -> its clip: `lightViewProj`), seen
    // from `eye`, without fog.
    using DrawSurfaces = std::function<void(std::vector<const DrawItem*>&, const Mat4& viewProj,
                                            const Mat4& lightViewProj, const Vec3& eye)>;

    // Throws ShaderError.
    explicit BakedLight(Settings settings);
    BakedLight() : BakedLight(Settings{}) {}
    ~BakedLight();
    BakedLight(const BakedLight&) = delete;
    BakedLight& operator=(const BakedLight&) = delete;

    // Sorts this frame's shapes (making the map for a new scene); true when tiles wait to be
    // baked (near the camera or not).
    bool sort(const DrawList& list);
    // Whether list.items()[i] of the frame sorted last is of the still world (drawn by the
    // BAKED programs, its shadow in the map).
    bool still(size_t i) const { return i < still_.size() && still_[i] != 0; }
    // Whether its up-facing surfaces are the map's (a still surface of the ground).
    bool inMap(size_t i) const { return i < still_.size() && still_[i] == 2; }
    // Bakes up to `maxTiles` waiting tiles within kBakeRadius of the camera (`everywhere`: all),
    // nearest first, from the shapes sorted last; returns how many. Keeps the bound framebuffer; leaves the viewport changed.
    int bake(const DrawList& list, const DrawPlain& plain, const DrawSurfaces& surfaces, int maxTiles = kTilesPerFrame,
             bool everywhere = false);

    bool valid() const { return texture_ != 0; }
    // Binds the map to `unit` and sets what the BAKED programs read on a program in use.
    void use(const GlProgram& program, int unit) const;
    // The height of the ground a moving shape's shadow lies on at `p`: the top of the highest
    // still ground surface under it (a road, a ramp's foot, a pavement), else the ground's.
    float groundUnder(const Vec3& p) const;
    float groundHeight() const { return ground_; }
    // Tiles baked so far, and maps made.
    int tilesBaked() const { return tilesBaked_; }
    int mapsMade() const { return mapsMade_; }
    int waitingTiles() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Entry {
        Mat4 model;
        uint64_t seen = 0;
        int stillFrames = 0;
        bool first = false; // shown in the first frame of the map
        bool moves = false; // has moved: never baked
        bool baked = false; // its look and shadow are (or are being) in the map
        Vec3 lo, hi;        // its box when it was baked
    };

    void makeMap(const DrawList& list);
    // Marks the tiles a shape's box and its shadow reach as waiting.
    void dirty(const Vec3& lo, const Vec3& hi);
    void bakeTile(int tx, int ty, const DrawList& list, const DrawPlain& plain, const DrawSurfaces& surfaces);
    void release();

    Settings settings_;
    GlProgram depthProgram_, heightProgram_;
    std::unordered_map<const void*, Entry> entries_;
    std::vector<char> still_; // 0 moving, 1 still, 2 still and in the map
    std::vector<std::pair<Vec3, Vec3>> groundBoxes_; // of the frame's still ground surfaces
    uint64_t frame_ = 0;
    int tilesBaked_ = 0, mapsMade_ = 0;
    // The map: world x from lo_.x, z from lo_.z, texel_ metres a texel.
    unsigned texture_ = 0, mapFbo_ = 0;
    unsigned tileTexture_ = 0, tileDepth_ = 0, tileFbo_ = 0;
    unsigned shadowTexture_ = 0, shadowFbo_ = 0;
    int width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
    std::vector<char> waiting_;
    Vec3 lo_, hi_, toSun_{0, 1, 0};
    bool shadows_ = false; // the sun casts shadows (ShadowMap::wanted)
    float texel_ = 1;
    float range_ = 1, ground_ = 0; // metres from the lowest still surface to the highest; the ground
};

} // namespace rt
