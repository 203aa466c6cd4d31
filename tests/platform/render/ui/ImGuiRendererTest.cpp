// Our ImGui renderer against ImGui's own OpenGL 3 backend, which it replaces: the same draw data
// drawn by each must give the same pixels, while plain fills are drawn without the atlas, and
// the frame is left as the next pass expects it.
#include <gtest/gtest.h>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "GlFixture.h"
#include "platform/render/gl/DriverScope.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/ui/ImGuiRenderer.h"
#include "platform/render/ui/Painter.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/render/ui/UiRenderer.h"

using namespace rt;

namespace {

// A small picture with mipmaps, as the texture cache makes them.
unsigned makePicture() {
    std::vector<unsigned char> texels(16 * 16 * 4);
    for (int i = 0; i < 16 * 16; ++i) {
        texels[size_t(i) * 4 + 0] = static_cast<unsigned char>(i * 7);
        texels[size_t(i) * 4 + 1] = static_cast<unsigned char>(255 - i);
        texels[size_t(i) * 4 + 2] = static_cast<unsigned char>((i % 16) * 16);
        texels[size_t(i) * 4 + 3] = static_cast<unsigned char>(i % 3 ? 255 : 120);
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

// The game's kinds of shapes on the background list, over stripes: panels, buttons (opaque,
// greyed), the dashboard's plate with its patches, text at several sizes, discs, rings, thin and
// thick lines, outlines, a picture, and the screen's dimming; then an ImGui window of ImGui's own
// widgets on a list of its own, with a child clipped to a small box.
void gameUi(ImGuiLayer& imgui, unsigned picture) {
    const UiLayout layout{float(GlFixture::kWidth), float(GlFixture::kHeight)};
    Painter p(ImGui::GetBackgroundDrawList(), layout, imgui.regular(), imgui.bold());
    const Color stripes[] = {{0.9f, 0.9f, 0.85f, 1}, {0.2f, 0.6f, 0.3f, 1}, {0.35f, 0.35f, 0.4f, 1}, {0.5f, 0.7f, 0.95f, 1}};
    for (int i = 0; i < 16; ++i) p.fill({float(i) * 80, 0, 80, 720}, stripes[i % 4]);
    UiRenderer::drawPanel(p, {300, 120, 420, 300}, {0.08f, 0.1f, 0.14f, 0.85f}, "Level complete");
    UiRenderer::drawButton(p, {340, 330, 160, 60}, "Next", {0.95f, 0.65f, 0.1f, 1}, true, false, false);
    UiRenderer::drawButton(p, {520, 330, 160, 60}, "Locked", {0.3f, 0.5f, 0.9f, 1}, false, false, false);
    UiRenderer::drawButton(p, {20, 20, 120, 48}, "Pause", {0.95f, 0.65f, 0.1f, 1}, true, true, true);
    p.raisedFill({20, 552, 400, 150}, {0.05f, 0.07f, 0.1f, 0.72f}, 18, 0.25f,
                 {{{36, 563, 128, 128}, {0, 0, 0, 0.35f}, 0, true}, {{190, 572, 64, 64}, {1, 1, 1, 0.1f}, 10}});
    p.line(100, 627, 140, 590, {1.0f, 0.72f, 0.15f, 1}, 3.5f);
    p.line(60, 600, 70, 610, {1, 1, 1, 0.95f}, 2);
    p.circle(100, 627, 6, {1.0f, 0.72f, 0.15f, 1});
    p.circle(800, 560, 40, {0.9f, 0.2f, 0.2f, 0.6f}, false, 7);
    p.outline({190, 572, 64, 64}, {1, 1, 1, 0.55f}, 10, 1.5f);
    p.text({190, 572, 64, 64}, "3", 40, {1, 1, 1, 0.95f}, Painter::Align::Center, true);
    p.text({272, 570, 130, 18}, "FUEL", 14, {1, 1, 1, 0.55f}, Painter::Align::Left);
    p.text({760, 140, 480, 120}, "Drive to the next stop before the time runs out", 22, {0.1f, 0.1f, 0.12f, 1}, Painter::Align::Left);
    p.image(picture, {900, 300, 200, 140}, {1, 1, 1, 0.9f}, 12);
    p.image(picture, {1120, 300, 40, 30}, {1, 0.8f, 0.6f, 1});
    p.fill({-4000, -4000, 9280, 8720}, {0.02f, 0.03f, 0.05f, 0.3f});

    ImGui::SetNextWindowPos({860, 460});
    ImGui::SetNextWindowSize({360, 220});
    ImGui::Begin("Window", nullptr, ImGuiWindowFlags_NoSavedSettings);
    ImGui::Text("ImGui's own text");
    ImGui::Button("A button");
    ImGui::BeginChild("clipped", {120, 40}, true);
    ImGui::Text("text cut off by the child's edge");
    ImGui::EndChild();
    ImGui::End();
}

// More vertices than 16-bit indices reach: ImGui starts commands at a vertex offset.
void manyDiscs(ImGuiLayer& imgui, unsigned) {
    const UiLayout layout{float(GlFixture::kWidth), float(GlFixture::kHeight)};
    Painter p(ImGui::GetBackgroundDrawList(), layout, imgui.regular(), imgui.bold());
    for (int i = 0; i < 900; ++i)
        p.circle(float(20 + (i % 40) * 31), float(20 + (i / 40) * 31), 12, {float(i % 7) / 7, float(i % 5) / 5, 0.5f, 0.8f});
}

class ImGuiRendererTest : public GlFixture {
protected:
    Frame frame(const std::function<void(ImGuiLayer&, unsigned)>& ui, bool imguiBackend) {
        bind();
        glClearColor(0.3f, 0.1f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (imguiBackend) {
            DriverScope driver;
            ImGui_ImplOpenGL3_NewFrame();
        }
        imgui().beginFrame(float(kWidth), float(kHeight));
        ui(imgui(), picture_);
        if (imguiBackend) {
            ImGui::Render();
            DriverScope driver;
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        } else {
            imgui().endFrame();
        }
        return read();
    }

    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        DriverScope driver;
        picture_ = makePicture();
        ourAtlas_ = ImGui::GetIO().Fonts->TexID;
        // ImGui's backend makes an atlas of its own, in colour, and names it to ImGui; ours tells
        // the atlas by that name whoever made it.
        const std::string header = GlProgram::versionHeader();
        ASSERT_TRUE(ImGui_ImplOpenGL3_Init(header.substr(0, header.find('\n')).c_str()));
    }
    void TearDown() override {
        if (IsSkipped()) return;
        DriverScope driver;
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::GetIO().Fonts->SetTexID(ourAtlas_);
        ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        GLuint t = picture_;
        glDeleteTextures(1, &t);
    }

    unsigned picture_ = 0;
    ImTextureID ourAtlas_ = nullptr;
};

TEST_F(ImGuiRendererTest, DrawsThePixelsImGuisBackendDraws) {
    const std::pair<const char*, std::function<void(ImGuiLayer&, unsigned)>> cases[] = {{"the game's UI", gameUi},
                                                                                          {"past 65,536 vertices", manyDiscs}};
    for (const auto& [name, ui] : cases) {
        SCOPED_TRACE(name);
        frame(ui, false); // ImGui's window settles in its first frame
        const Frame theirs = frame(ui, true);
        const Frame ours = frame(ui, false);
        int worst = 0, off = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Pixel a = theirs.at(x, y), b = ours.at(x, y);
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                off += d > 0;
            }
        EXPECT_LE(worst, 1) << off << " pixels differ";
        EXPECT_GT(theirs.colours(), 16u) << "a blank frame proves nothing";
    }
}

TEST_F(ImGuiRendererTest, FillsSkipTheAtlasAndTheFrameIsLeftForTheNextPass) {
    frame(gameUi, false);
    const ImGuiRenderer::Stats& s = imgui().renderer().stats();
    EXPECT_GT(s.plainTriangles + s.opaqueTriangles, 4 * s.atlasTriangles) << "fills drawn through the atlas";
    EXPECT_GT(s.opaqueTriangles, 0) << "opaque fills blended";
    EXPECT_GT(s.pictureTriangles, 0);
    EXPECT_LT(s.drawCalls, 40);
    // The window's child was drawn last, clipped to its box: a clear after the UI reaches the
    // whole frame.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const Frame cleared = read();
    EXPECT_TRUE(cleared.at(0, 0).near(0, 0, 255, 0));
    EXPECT_TRUE(cleared.at(kWidth - 1, kHeight - 1).near(0, 0, 255, 0));
}

} // namespace
