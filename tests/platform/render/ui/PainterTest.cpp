// The painter's raised fill against the layers it stands for: drawn by the GPU, the pictures
// must match the shadow, the fill and the patches on it drawn one over the other, while fewer pixels
// are blended.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "GlFixture.h"
#include "platform/render/ui/Painter.h"
#include "platform/render/ui/UiLayout.h"

using namespace rt;

namespace {

// The area of every triangle ImGui was given in the last frame: the pixels blended.
double blendedArea() {
    double sum = 0;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer)
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                auto at = [&](unsigned k) { return list->VtxBuffer[int(cmd.VtxOffset + list->IdxBuffer[int(cmd.IdxOffset + i + k)])].pos; };
                ImVec2 a = at(0), b = at(1), c = at(2);
                sum += std::fabs(double((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x))) / 2;
            }
    }
    return sum;
}

struct Case {
    const char* name;
    Rect rect;
    Color color;
    float rounding, shadow;
    std::vector<Painter::Patch> patches;
    float surfaceW = 1280, surfaceH = 720; // the UI's scale and place on the frame
};

Painter::Patch sheenOf(const Rect& r, float rounding) { return {{r.x + 2, r.y + 2, r.w - 4, r.h * 0.45f}, {1, 1, 1, 0.1f}, rounding - 2}; }

// Buttons, panels and the dashboard plate as the game draws them, and the odd ones: square
// corners, a rounding larger than the box allows, half pixels, another scale, patches that
// cannot fold in (one reaching out of the fill, one over another), a fill far past the screen.
const Case kCases[] = {
    {"opaque button with sheen", {100, 100, 120, 48}, {0.95f, 0.65f, 0.1f, 1}, 10, 0.3f, {sheenOf({100, 100, 120, 48}, 10)}},
    {"see-through plate", {420, 90, 400, 150}, {0.05f, 0.07f, 0.1f, 0.72f}, 18, 0.25f, {}},
    {"dashboard",
     {20, 552, 400, 150},
     {0.05f, 0.07f, 0.1f, 0.72f},
     18,
     0.25f,
     {{{36, 563, 128, 128}, {0, 0, 0, 0.35f}, 0, true}, {{190, 572, 64, 64}, {1, 1, 1, 0.1f}, 10}, {{272, 590, 130, 16}, {1, 1, 1, 0.12f}, 8}}},
    {"see-through panel with sheen", {880, 80, 300, 200}, {0.3f, 0.06f, 0.06f, 0.92f}, 14, 0.3f, {sheenOf({880, 80, 300, 200}, 14)}},
    {"greyed button, no shadow", {100, 300, 200, 56}, {0.6f, 0.6f, 0.62f, 0.6f}, 10, 0, {sheenOf({100, 300, 200, 56}, 10)}},
    {"square corners", {420, 300, 150, 60}, {0.2f, 0.5f, 0.9f, 1}, 0, 0.3f, {}},
    {"rounding past the box", {640, 300, 30, 16}, {0.9f, 0.9f, 0.9f, 0.8f}, 14, 0.3f, {}},
    {"half pixels", {760.5f, 310.25f, 171.3f, 61.7f}, {0.1f, 0.5f, 0.2f, 0.85f}, 11.5f, 0.3f, {sheenOf({760.5f, 310.25f, 171.3f, 61.7f}, 11.5f)}},
    {"patches that cannot fold",
     {960, 400, 260, 120},
     {0.2f, 0.2f, 0.25f, 0.9f},
     12,
     0.3f,
     {{{980, 420, 80, 80}, {0.9f, 0.2f, 0.2f, 0.5f}, 0, true}, {{1030, 430, 60, 40}, {0.2f, 0.9f, 0.2f, 0.6f}, 6},
      {{1150, 480, 90, 60}, {0.2f, 0.2f, 0.9f, 0.7f}, 6}}},
    {"ad card on the screen's dimming", {-4000, -4000, 9280, 8720}, {0.02f, 0.03f, 0.05f, 0.94f}, 0, 0, {{{240, 150, 800, 420}, {0.16f, 0.2f, 0.3f, 1}, 18}}},
    {"smaller scale", {300, 500, 220, 90}, {0.95f, 0.65f, 0.1f, 1}, 10, 0.3f, {sheenOf({300, 500, 220, 90}, 10)}, 1000, 700},
};

class PainterTest : public GlFixture {
protected:
    // A frame of the UI alone over stripes of several colours, and the pixels it blended.
    Frame draw(const Case& c, const std::function<void(Painter&)>& shapes, double& area) {
        bind();
        imgui().beginFrame(float(kWidth), float(kHeight));
        const UiLayout full{float(kWidth), float(kHeight)}, layout{c.surfaceW, c.surfaceH};
        Painter back(ImGui::GetBackgroundDrawList(), full, imgui().regular(), imgui().bold());
        const Color stripes[] = {{0.9f, 0.9f, 0.85f, 1}, {0.2f, 0.6f, 0.3f, 1}, {0.35f, 0.35f, 0.4f, 1}, {0.5f, 0.7f, 0.95f, 1}};
        for (int i = 0; i < 16; ++i) back.fill({float(i) * 80, 0, 80, 720}, stripes[i % 4]);
        Painter p(ImGui::GetBackgroundDrawList(), layout, imgui().regular(), imgui().bold());
        shapes(p);
        imgui().endFrame();
        area = blendedArea();
        return read();
    }
};

TEST_F(PainterTest, RaisedFillLooksAsItsLayersAndBlendsFewerPixels) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        double layersArea = 0, raisedArea = 0;
        Frame layers = draw(c, [&](Painter& p) {
            p.shadow(c.rect, c.rounding, c.shadow);
            p.fill(c.rect, c.color, c.rounding);
            for (const Painter::Patch& q : c.patches)
                if (q.disc) p.circle(q.rect.x + q.rect.w / 2, q.rect.y + q.rect.h / 2, q.rect.w / 2, q.color);
                else p.fill(q.rect, q.color, q.rounding);
        }, layersArea);
        Frame raised = draw(c, [&](Painter& p) { p.raisedFill(c.rect, c.color, c.rounding, c.shadow, c.patches); }, raisedArea);

        int worst = 0, off = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Pixel a = layers.at(x, y), b = raised.at(x, y);
                int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                off += d > 1;
            }
        // One step of rounding where a layer's colour is folded into another's.
        EXPECT_LE(worst, 2) << off << " pixels off by more than one";
        const double stripesArea = double(kWidth) * kHeight;
        EXPECT_LT(raisedArea - stripesArea, layersArea - stripesArea) << "blended " << raisedArea - stripesArea << " against "
                                                                       << layersArea - stripesArea;
    }
}

} // namespace
