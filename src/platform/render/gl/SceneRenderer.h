#pragma once
// Draws the running scene with OpenGL through the current camera:
//   1 the sun's shadow map (ShadowMap) over the region in front of the camera: what has stood
//     still is kept from frame to frame, what moves is added each frame
//   2 opaque shapes, one instanced draw per cached unit mesh and pattern (each pattern is a
//     shader of its own), culled to the view, near to far, the ground last
//   3 the sky gradient where no shape is (the scene's sky material: color at the zenith,
//     secondColor at the horizon)
//   4 transparent shapes far to near, in runs of the same mesh and pattern
// with fog towards the horizon colour, at a render scale the caller may lower (the window does
// when frames are slow, see ResolutionGovernor). Needs a current OpenGL context.
//
// That is the High drawing. The Low one, for weak graphics (drawLow), has the still world's
// sun, shadows and patterns baked once into a light map (BakedLight), works out light and fog
// per vertex (LowShaders.h), lights the moving shapes live and gives them a flat shadow each on
// the ground; it has no shadow map pass.
//
// It is built for a software rasteriser as much as for a GPU: one shader per pattern (both
// sides of a branch cost), coarse meshes far away and in the shadow map (vertices are worked on
// one thread), no exp/pow in the shaders, noise from a texture.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/Fwd.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/Mat4.h"
#include "platform/render/gl/ShadowMap.h"

namespace rt {

class BakedLight;

// How the scene is drawn: High per pixel with the shadow map, Low for weak graphics.
enum class RenderQuality { High, Low };

struct RenderStats {
    int drawCalls = 0;
    int drawn = 0;       // shapes in the main passes after culling
    int culled = 0;
    int shadowCasters = 0;
    int shadowRedraws = 0; // 1 when the kept part of the shadow map was drawn again
    float shadowCopied = 0; // the share of the shadow map copied from its kept part
    int bakes = 0;          // Low: tiles of the light map baked in this frame
    int moverShadows = 0;   // Low: the moving shapes given a shadow
};

class SceneRenderer {
public:
    struct Settings {
        ShadowMap::Settings shadow;
    };

    static constexpr float kMinRenderScale = 0.5f;

    // Throws ShaderError.
    explicit SceneRenderer(Settings settings);
    SceneRenderer() : SceneRenderer(Settings{}) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the bound framebuffer of `width` x `height` pixels. `time` and `dt` are the
    // frame's real time and length (see DrawList::collect).
    void draw(Runtime& rt, int width, int height, double time, double dt);
    // The same from a list collected elsewhere (benchmarks, tests).
    void draw(const DrawList& list, int width, int height, double time);

    // The scene is drawn at this share of the framebuffer's width and height and stretched to
    // fill it (the UI stays sharp); 1 draws it at full size. Clamped to [0.5, 1].
    void setRenderScale(float s);
    float renderScale() const { return renderScale_; }

    // High by default. Low builds its programs the first time it draws.
    void setQuality(RenderQuality q) { quality_ = q; }
    // Low: bake the whole light map in the next frame instead of a few tiles a frame (a
    // screenshot, which draws one frame).
    void bakeWholeMapNext() { bakeAll_ = true; }
    RenderQuality quality() const { return quality_; }
    // The Low drawing's light map, once it has drawn (null before).
    const BakedLight* bakedLight() const { return baked_.get(); }

    const RenderStats& stats() const { return stats_; }
    DrawList& drawList() { return list_; }
    // The world -> clip matrix of the last frame drawn.
    const Mat4& viewProjection() const { return viewProj_; }
    const ShadowMap& shadowMap() const { return shadowMap_; }

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    struct Batch {
        const Mesh* mesh;
        Pattern pattern;
        bool emissive;
        bool flat; // a mesh of flat faces (a box or a plane)
        size_t first, count; // instances in instanceData_
        bool baked = false;    // Low: its up faces take the light map (still ground surfaces)
        bool fogPixel = false; // Low: large, its fog per pixel
    };
    struct Surface {
        GlProgram program;
        uint64_t frame; // the frame whose uniforms it holds
    };
    // What every surface program is told each frame (the lighting's and the fog's constant
    // terms worked out once, see surfaceFor).
    struct FrameUniforms {
        bool shadows = false;
        Vec3 cameraPosition, toSun;
        Color sun, zenith, horizon;
        Color ambientBase, ambientUp, sunDiffuse, sunWrap, fogGlow;
        float fogDensity2 = 0, time = 0;
    };

    const Mesh& meshFor(const DrawItem& d, bool coarse);
    Mesh upload(const void* vertices, size_t vertexCount, size_t stride, const std::vector<uint16_t>& indices);
    void bindInstances(const Mesh& mesh, size_t firstInstance);
    // `extra`: the instance's fourth parameter (Low: 1 when it takes the light map).
    void appendInstance(const DrawItem& d, float extra = 0);
    void drawBatches(size_t begin, size_t end, bool surfaces); // of batches_
    // The shapes of `list` in view into sorted_ (counted in stats_): the opaque ones first, in
    // the list's order for the caller to sort, then the transparent ones far to near from `eye`.
    // Returns how many are opaque.
    size_t gatherVisible(const DrawList& list, const Vec3& eye);
    // The first batch of batches_ past the opaque shapes (batches_.size() when none is).
    size_t firstTransparentBatch(size_t opaqueCount) const;
    // The surface program of a pattern, lit or emissive, for flat-faced or round meshes and this
    // frame's shadow setting, built on first use, in use and with this frame's uniforms.
    GlProgram& surfaceFor(Pattern pattern, bool emissive, bool flat);
    // The shadow map's casters, with its depth program in use (coarse meshes where there are).
    void drawCasters(std::vector<const DrawItem*>& casters, bool coarse = true);
    // The same, each instance's fourth parameter from `extra` (0 without).
    void drawInstanced(std::vector<const DrawItem*>& items, bool coarse, const std::function<float(const DrawItem&)>& extra);
    // The lighting's and the fog's terms of a frame (frame_).
    void setFrameUniforms(const ViewSetup& view, const Vec3& toSun, const Color& sun, double time);
    // The Low drawing's frame, its surface programs and the moving shapes' shadows.
    void drawLow(const DrawList& list, int width, int height, double time);
    // `front`: Plain, Windows, or one of the house fronts (FacadeShader), a program each.
    GlProgram& lowProgram(bool baked, bool fogPerPixel, Pattern front);
    void drawMoverShadows(const DrawList& list);
    // The light map's colour pass (BakedLight::DrawSurfaces).
    void bakeSurfaces(std::vector<const DrawItem*>& items, const Mat4& viewProj, const Mat4& lightViewProj, const Vec3& eye);
    void drawSky(const ViewSetup& view, const Vec3& toSun, const Color& sun);
    void drawScene(const DrawList& list, int width, int height, double time);

    Settings settings_;
    ShadowMap shadowMap_;
    DrawList list_;
    GlProgram sky_;
    std::map<int, Surface> surfaces_; // by pattern, emissive, flat and shadow setting
    FrameUniforms frame_;
    uint64_t frameNumber_ = 0;
    std::map<int, Mesh> meshes_; // by shape (capsules by their ratio key) and detail
    std::map<int, Mesh> modelMeshes_; // by ModelPrimitive::id
    unsigned instanceBuffer_ = 0;
    unsigned emptyVao_ = 0;
    unsigned noiseTexture_ = 0;
    std::vector<float> instanceData_;
    std::vector<const DrawItem*> sorted_;
    std::vector<Batch> batches_;
    Mat4 viewProj_, skyInverse_;
    RenderStats stats_;
    float renderScale_ = 1;
    std::unique_ptr<OffscreenTarget> scaled_; // the smaller frame when renderScale_ < 1

    RenderQuality quality_ = RenderQuality::High;
    std::unique_ptr<BakedLight> baked_;
    Surface low_[20];       // Low surface programs: moving or BAKED, fog per vertex or pixel, by front
    GlProgram moverShadow_;
    bool lowBuilt_ = false;
    bool bakeAll_ = false;
    const Mat4* bakeLight_ = nullptr; // while baking: the bake's shadow map, not shadowMap_
    float pixelToRay_[4] = {0, 0, 0, 0}; // Low: a pixel's place to its view ray over its depth
};

} // namespace rt
