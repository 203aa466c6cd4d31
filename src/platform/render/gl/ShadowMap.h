#pragma once
// The sun's shadow map: a depth map of the shapes around the point ahead of the camera, seen
// along the sun, and the lookup the surface shaders make in it. Everything about how shadows
// are drawn lives here:
//   region    a square across the sun of (radius + one step) either side of the focus, moved
//             in steps of whole texels several metres long, so shadows do not crawl while the
//             camera moves and the still part of the map stays valid between the steps
//   two maps  shapes that have stood still for a while are drawn into a kept map, again only
//             when one of them moves or leaves or the region steps (then with every shape that
//             has settled since); each frame starts from a copy of it and adds the others
//   surface   GLSL put in front of the surface shaders: the vertex's place in the map
//             (shadowCoordinates) and the filtered lookup that fades out at the map's edge
//             (shadowAt), with the uniforms they read
// Needs a current OpenGL context.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/Mat4.h"

namespace rt {

class ShadowMap {
public:
    struct Settings {
        int size = 1024;    // texels a side, clamped to [256, 4096]
        float radius = 70;  // metres around the focus that are always covered
    };

    // The texture unit the surface shaders read the map from.
    static constexpr int kTextureUnit = 0;
    // Metres the region moves at a time across the sun.
    static constexpr float kStep = 16;
    // Frames a caster stands still before it is drawn into the kept map.
    static constexpr int kStillFrames = 30;

    // GLSL for the surface programs, put in front of their own sources (after the defines, which
    // give SHADOWS as 0 or 1). The vertex part declares shadowCoordinates(vec3 world, float ndl),
    // to be called with the vertex's world position and the cosine of the sun's angle to its
    // normal (for the depth bias); the fragment part declares shadowAt(): 1 lit .. 0 in shadow,
    // 1 outside the map.
    static const char* const kSurfaceVertex;
    static const char* const kSurfaceFragment;

    // Draws the given casters' depth with the program and the state render() has set up, one
    // instance each of the unit mesh of its shape (the renderer's meshes and instance layout).
    // It may reorder the list.
    using DrawCasters = std::function<void(std::vector<const DrawItem*>& casters)>;

    // Throws ShaderError.
    explicit ShadowMap(Settings settings);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Whether a view gets shadows: its light wants them and the sun is above the horizon.
    static bool wanted(const ViewSetup& view);

    // Draws this frame's map of `list` around the view's focus. Keeps the bound framebuffer;
    // leaves the viewport at the map's size.
    void render(const DrawList& list, const DrawCasters& drawCasters);

    // Binds the map to kTextureUnit, leaving that unit active.
    void bindTexture() const;
    // Sets what kSurfaceVertex and kSurfaceFragment read on a surface program in use.
    void setSurfaceUniforms(const GlProgram& program) const;

    // The light's world -> clip matrix of the last map drawn.
    const Mat4& lightViewProj() const { return lightViewProj_; }
    const Settings& settings() const { return settings_; }
    // Of the last map drawn: shapes drawn into it, and whether the kept part was drawn again.
    int casterCount() const { return casterCount_; }
    bool keptRedrawn() const { return keptRedrawn_; }
    // The share of the map's texels copied from the kept map for the last map drawn (0..1).
    float copiedShare() const { return copiedShare_; }

private:
    // Texels [x0, x1) x [y0, y1) of the map; empty when x0 >= x1.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        void add(int ax0, int ay0, int ax1, int ay1) {
            if (empty()) *this = {ax0, ay0, ax1, ay1};
            else *this = {std::min(x0, ax0), std::min(y0, ay0), std::max(x1, ax1), std::max(y1, ay1)};
        }
        void clampTo(int size) {
            *this = {std::clamp(x0, 0, size), std::clamp(y0, 0, size), std::clamp(x1, 0, size), std::clamp(y1, 0, size)};
        }
    };
    struct Caster {
        Mat4 model;
        int stillFrames = 0;
        uint64_t seen = 0;
        bool kept = false; // drawn into the kept map
    };
    struct Seen { // a caster of this frame, at (x, y) metres in the region across the sun
        const DrawItem* item;
        Caster* caster;
        float x, y;
    };

    // Where the region centres for a view: ahead of the camera, over the ground it looks at.
    Vec3 focusFor(const ViewSetup& view) const;
    // Sorts this frame's casters into the kept map's and the others; true when the kept map is
    // to be drawn again (always with `redraw`), with the casters that have settled.
    bool sortCasters(const DrawList& list, const Mat4& lightView, const Vec3& centre, float radius, bool redraw);

    Settings settings_;
    GlProgram depth_;
    unsigned texture_ = 0, fbo_ = 0;          // this frame's map
    unsigned keptTexture_ = 0, keptFbo_ = 0;  // what stood still
    bool keptValid_ = false;
    bool mapValid_ = false;          // this frame's map holds the kept one outside lastMovingTexels_
    TexelRect movingTexels_, lastMovingTexels_; // where this and the last frame's moving casters may lie
    Mat4 lightViewProj_;
    std::unordered_map<const void*, Caster> casters_;
    std::vector<const DrawItem*> still_, moving_;
    std::vector<Seen> seen_;
    uint64_t frame_ = 0;
    int casterCount_ = 0;
    bool keptRedrawn_ = false;
    float copiedShare_ = 0;
};

} // namespace rt
