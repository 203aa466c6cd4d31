#pragma once
// Dear ImGui's draw data drawn with OpenGL: our own renderer in place of ImGui's OpenGL 3 backend,
// made for a software rasteriser (llvmpipe, SwiftShader), which pays for every pixel's shader
// work and for every query of the driver's state.
//
// - One upload a frame: every draw list's vertices in one buffer and their indices, rebased to
//   it, in another; one vertex array made once.
// - Each triangle is drawn by the cheapest program that gives its pixels the colour ImGui's
//   backend gives them (its colour times the texel it reads): a plain fill (every corner on the
//   font atlas's white texel) reads no texture; glyphs and the atlas's line strokes read the
//   atlas, kept as one alpha channel; pictures read their texture. A plain fill of full opacity is
//   drawn without blending, which gives the same pixels. Runs of triangles that keep their
//   program, texture and clip rectangle are one draw call each, in ImGui's order.
// - No state is asked of the driver and none is restored: the UI is the frame's last pass, and
//   it leaves blending, the scissor test, depth test and face culling off, no program, vertex
//   array or texture bound (the scene's passes set what they need). In a browser the frame
//   waits once for the GPU process before the UI (ImGuiRenderer.cpp says why).
#include <cstdint>
#include <vector>

#include "platform/render/gl/GlProgram.h"

struct ImDrawData;

namespace rt {

class ImGuiRenderer {
public:
    // Needs the ImGui context with its fonts added and a current OpenGL context; builds the font
    // atlas's texture and gives ImGui its id. Throws ShaderError.
    ImGuiRenderer();
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    void render(const ImDrawData& data);

    // What the last frame drew: its draw calls and the triangles each program drew.
    struct Stats {
        int drawCalls = 0;
        int plainTriangles = 0, opaqueTriangles = 0, atlasTriangles = 0, pictureTriangles = 0;
    };
    const Stats& stats() const { return stats_; }

    // How a triangle is drawn.
    enum class Kind : uint8_t { Opaque, Plain, Atlas, Picture };

private:
    struct Run {
        Kind kind;
        unsigned texture;
        int clip[4]; // scissor box: x, y from the bottom, width, height
        uint32_t first, count;
    };
    void setUp(const ImDrawData& data, int width, int height);

    GlProgram plain_, atlas_, picture_;
    GLint plainProjection_ = -1, atlasProjection_ = -1, pictureProjection_ = -1;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, fontTexture_ = 0;
    std::vector<uint32_t> indices_;
    std::vector<Run> runs_;
    std::vector<unsigned char> vertices_;
    Stats stats_;
};

} // namespace rt
