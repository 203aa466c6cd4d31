/*
 * Turns one frame of ImGui draw lists into few OpenGL draw calls. The constructor makes the
 * programs, the vertex layout and the font texture, whose id ImGui then puts into its commands.
 * For a frame, render() first works on the CPU alone: it sorts each triangle by what its pixels
 * need and gathers neighbours of one sort into runs. It then lets setUp() fix the state the runs
 * share, uploads vertices and indices, and draws the runs in order, changing only state that
 * differs from the run before. ImGui's context and the OpenGL context must both outlive the
 * renderer.
 */
#include "platform/render/ui/ImGuiRenderer.h"

#include <imgui.h>

#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/render/gl/DriverScope.h"

namespace rt {

namespace {

// Where ImGui's vertex keeps its parts: position, texture coordinates, colour (RGBA bytes).
constexpr GLuint kPosition = 0, kUv = 1, kColor = 2;

// Takes no texture coordinates, yet keeps colour at location 2, so all three programs can share
// one vertex array.
const char* kPlainVertex = R"GLSL(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)GLSL";

const char* kPlainFragment = R"GLSL(
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor; }
)GLSL";

// Serves both the atlas and the picture program; they differ only in how the fragment shader reads
// the texel.
const char* kTexturedVertex = R"GLSL(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)GLSL";

// The atlas holds coverage alone: ImGui's white texel with that alpha, times the colour.
const char* kAtlasFragment = R"GLSL(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r); }
)GLSL";

const char* kPictureFragment = R"GLSL(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)GLSL";

// glUniform1i writes to the program in use, so use() must come first. The sampler's value stays
// with the program, so drawing only has to bind textures on unit 0.
GLint samplerAtUnitZero(const GlProgram& p) {
    p.use();
    glUniform1i(p.uniform("uTexture"), 0);
    return p.uniform("uProjection");
}

// Exact comparison is enough because ImGui copies the white texel's coordinates unchanged into
// solid shapes. A near miss merely goes to the atlas program, which costs more.
bool sameUv(const ImVec2& a, const ImVec2& b) { return a.x == b.x && a.y == b.y; }

} // namespace

ImGuiRenderer::ImGuiRenderer()
    : plain_("ui plain fill", kPlainVertex, kPlainFragment), atlas_("ui glyphs", kTexturedVertex, kAtlasFragment),
      picture_("ui picture", kTexturedVertex, kPictureFragment) {
    plainProjection_ = plain_.uniform("uProjection");
    atlasProjection_ = samplerAtUnitZero(atlas_);
    pictureProjection_ = samplerAtUnitZero(picture_);
    glUseProgram(0);

    DriverScope driver;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // This binding is recorded in the vertex array, so binding vao_ later brings the index buffer
    // back with it. The GL_ARRAY_BUFFER binding is not; only the attribute pointers below remember
    // that buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // GL_TRUE maps the bytes 0..255 to 0..1, so the shaders get colours as fractions.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // The font atlas as one channel of coverage.
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Builds the atlas if that has not happened yet, so fonts added afterwards would not be in
    // this texture. The pixels stay the atlas's own and are not freed here.
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows are w bytes with no padding. With the default alignment of 4, a width of 510 would be
    // read as rows of 512 and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    io.BackendRendererName = "busgame";
    // Indices are rebased here, so a list may pass 65,536 vertices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

ImGuiRenderer::~ImGuiRenderer() {
    ImGuiIO& io = ImGui::GetIO();
    // The id is cleared only while it is still this renderer's, so one set by another renderer
    // survives.
    if (io.Fonts->TexID == reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_))) io.Fonts->SetTexID(nullptr);
    io.BackendRendererName = nullptr;
    io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
    glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

void ImGuiRenderer::setUp(const ImDrawData& data, int width, int height) {
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    // The same projection as ImGui's backend, number for number.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, with y turned over since ImGui counts downwards. For an 800 by 600 display
    // at the origin, x 0..800 becomes -1..1 and y 0..600 becomes 1..-1.
    const float projection[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1.0f, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    // Uniforms belong to a program, so each of the three needs its own copy of the matrix.
    for (const auto& [program, at] : {std::pair{&plain_, plainProjection_}, {&atlas_, atlasProjection_}, {&picture_, pictureProjection_}}) {
        program->use();
        glUniformMatrix4fv(at, 1, GL_FALSE, projection);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
}

void ImGuiRenderer::render(const ImDrawData& data) {
    // Reset before the early returns, so a frame that draws nothing reports zeros.
    stats_ = Stats{};
    const int width = int(data.DisplaySize.x * data.FramebufferScale.x), height = int(data.DisplaySize.y * data.FramebufferScale.y);
    if (width <= 0 || height <= 0 || data.TotalVtxCount == 0) return;

    // The triangles in ImGui's order, each list's indices rebased onto one vertex buffer, cut
    // into runs that one draw call can take.
    const ImTextureID atlasId = ImGui::GetIO().Fonts->TexID;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    indices_.clear();
    runs_.clear();
    // Counts the vertices of the lists already passed. After a first list of 100 vertices, index 5
    // of the second, with no vertex offset, becomes 105.
    uint32_t listBase = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) continue; // the game adds none; ImGui's own reset needs nothing here
            const float x0 = (cmd.ClipRect.x - data.DisplayPos.x) * data.FramebufferScale.x;
            const float y0 = (cmd.ClipRect.y - data.DisplayPos.y) * data.FramebufferScale.y;
            const float x1 = (cmd.ClipRect.z - data.DisplayPos.x) * data.FramebufferScale.x;
            const float y1 = (cmd.ClipRect.w - data.DisplayPos.y) * data.FramebufferScale.y;
            if (x1 <= x0 || y1 <= y0) continue;
            // OpenGL measures the scissor box from the bottom: at height 600, a clip from y 100 to
            // 250 starts at 350 and is 150 high.
            const int clip[4] = {int(x0), int(float(height) - y1), int(x1 - x0), int(y1 - y0)};
            const bool onAtlas = cmd.TextureId == atlasId;
            const unsigned texture = unsigned(reinterpret_cast<intptr_t>(cmd.TextureId));
            const uint32_t base = listBase + cmd.VtxOffset;
            const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
            const ImDrawVert* vtx = list.VtxBuffer.Data + cmd.VtxOffset;
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                const ImDrawVert &a = vtx[idx[i]], &b = vtx[idx[i + 1]], &c = vtx[idx[i + 2]];
                Kind kind = Kind::Picture;
                if (onAtlas) {
                    kind = Kind::Atlas;
                    if (sameUv(a.uv, white) && sameUv(b.uv, white) && sameUv(c.uv, white)) {
                        // The AND keeps all alpha bits only if all three corners have 255; a
                        // single 254 makes the triangle Plain, so it is blended.
                        const ImU32 alpha = a.col & b.col & c.col & IM_COL32_A_MASK;
                        kind = alpha == IM_COL32_A_MASK ? Kind::Opaque : Kind::Plain;
                    }
                }
                const uint32_t at = uint32_t(indices_.size());
                indices_.push_back(base + idx[i]);
                indices_.push_back(base + idx[i + 1]);
                indices_.push_back(base + idx[i + 2]);
                Run* last = runs_.empty() ? nullptr : &runs_.back();
                // Only the latest run may grow, since joining an earlier one would change what is
                // painted over what. The texture matters for pictures alone, as the other kinds
                // use the atlas or none.
                if (last && last->kind == kind && (kind != Kind::Picture || last->texture == texture) &&
                    std::memcmp(last->clip, clip, sizeof clip) == 0 && last->first + last->count == at) {
                    last->count += 3;
                } else {
                    runs_.push_back({kind, texture, {clip[0], clip[1], clip[2], clip[3]}, at, 3});
                }
                // Indexed by Kind, so the order here must follow the enum's.
                int* counts[] = {&stats_.opaqueTriangles, &stats_.plainTriangles, &stats_.atlasTriangles, &stats_.pictureTriangles};
                ++*counts[int(kind)];
            }
        }
        // Advances by the whole list, skipped commands included, because the upload copies whole
        // lists.
        listBase += uint32_t(list.VtxBuffer.Size);
    }
    if (runs_.empty()) return;

    DriverScope driver;
#ifdef __EMSCRIPTEN__
    // The page's frame waits here once for the GPU process to take in the scene's commands, as
    // ImGui's backend's state queries made it wait. Without any wait, a frame on a software GPU
    // (SwiftShader) runs into the next and the page's frames fall to every second refresh: at a
    // phone's size, intervals p50 35 ms, p95 67, against 26 and 28 with the wait.
    glGetError();
#endif
    setUp(data, width, height);
    // One upload of each buffer: a single list is taken as it is, several are put together.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (data.CmdListsCount == 1) {
        const ImDrawList& list = *data.CmdLists[0];
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert)), list.VtxBuffer.Data, GL_STREAM_DRAW);
    } else {
        vertices_.resize(size_t(listBase) * sizeof(ImDrawVert));
        size_t at = 0;
        for (int n = 0; n < data.CmdListsCount; ++n) {
            const ImDrawList& list = *data.CmdLists[n];
            const size_t bytes = size_t(list.VtxBuffer.Size) * sizeof(ImDrawVert);
            // An empty list may have a null data pointer, which memcpy must not be given.
            if (bytes) std::memcpy(vertices_.data() + at, list.VtxBuffer.Data, bytes);
            at += bytes;
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size()), vertices_.data(), GL_STREAM_DRAW);
    }
    // Goes to indexBuffer_ through the vertex array that setUp() bound, so setUp() has to run
    // before this.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data(), GL_STREAM_DRAW);

    // These shadow the driver's state and must start in step with setUp(), which leaves blending
    // on. The null program and the scissor width of -1 match no run, so the first run sets both.
    const GlProgram* program = nullptr;
    unsigned boundTexture = 0;
    bool blending = true;
    int scissor[4] = {-1, -1, -1, -1};
    for (const Run& run : runs_) {
        const GlProgram* wanted = run.kind == Kind::Atlas ? &atlas_ : run.kind == Kind::Picture ? &picture_ : &plain_;
        if (wanted != program) {
            wanted->use();
            program = wanted;
        }
        // Plain and opaque runs keep whatever is bound, so glyphs, a fill and glyphs again bind
        // the atlas once.
        const unsigned texture = run.kind == Kind::Atlas ? fontTexture_ : run.kind == Kind::Picture ? run.texture : boundTexture;
        if (texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture = texture;
        }
        if (const bool blend = run.kind != Kind::Opaque; blend != blending) {
            if (blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            blending = blend;
        }
        if (std::memcmp(scissor, run.clip, sizeof scissor) != 0) {
            glScissor(run.clip[0], run.clip[1], run.clip[2], run.clip[3]);
            std::memcpy(scissor, run.clip, sizeof scissor);
        }
        // The last argument is a byte offset into the index buffer: a run starting at index 300
        // begins at byte 1200.
        glDrawElements(GL_TRIANGLES, GLsizei(run.count), GL_UNSIGNED_INT, reinterpret_cast<void*>(uintptr_t(run.first) * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }

    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Unbound so that an index buffer bound later by other code does not replace the one recorded
    // in vao_.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

} // namespace rt
