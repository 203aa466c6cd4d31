/*
 * Shows the driver the way: a plate with a turning arrow, a distance and a label, and a warning
 * when the bus goes against the way. draw() first asks plateShown() and wrongWayShown(), which
 * join what WayGuide found in the frame's update() with a check that no panel is in the way.
 * Everything is placed in reference pixels and mapped by the painter's layout, so moving the plate
 * takes only a moved layout.
 */
#include "platform/render/ui/GuideHud.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/MathConstants.h"
#include "platform/render/ui/Hud.h"
#include "platform/render/ui/Painter.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/render/ui/UiZoom.h"
#include "platform/ui/Panel.h"

namespace rt {

namespace {

constexpr Color kPlateColor{0.05f, 0.07f, 0.1f, 0.72f};
constexpr Color kInk{1, 1, 1, 0.95f};
constexpr Color kDim{1, 1, 1, 0.7f};
constexpr Color kAccent{1.0f, 0.72f, 0.15f, 1};
constexpr Color kWarnColor{0.78f, 0.12f, 0.1f, 0.88f};
// The disc spans 450 to 526 across and 616 to 692 down, which keeps it inside the plate and left
// of the texts, which begin at 536.
constexpr float kDiscX = 488, kDiscY = 654, kDiscRadius = 38;

// True when a shown panel of the game (not a see-through layout panel) overlaps `r`.
bool underPanel(Runtime& rt, const Rect& r) {
    for (Widget* w : UiRenderer::shownWidgets(rt))
        if (auto* panel = dynamic_cast<Panel*>(w); panel && panel->color.a > UiRenderer::kSeeThrough && panel->rect.overlaps(r))
            return true;
    return false;
}

} // namespace

std::string GuideHud::distanceText(float metres) {
    char s[32];
    // Switches to kilometres at 995 because that already rounds to "1.0 km"; 994 still reads "994
    // m". A negative distance reads "0 m".
    if (metres < 995) std::snprintf(s, sizeof s, "%d m", int(std::lround(std::max(0.0f, metres))));
    else std::snprintf(s, sizeof s, "%.1f km", double(metres) / 1000);
    return s;
}

bool GuideHud::plateShown(Runtime& rt) const {
    return guide_.target().found && !underPanel(rt, kPlateRect) && !UiRenderer::panelUp(rt);
}

bool GuideHud::wrongWayShown(Runtime& rt) const {
    return guide_.hasBus() && !guide_.held() && guide_.wrongWay() && !underPanel(rt, kWrongWayRect) && !UiRenderer::panelUp(rt);
}

void GuideHud::draw(Runtime& rt, Painter& p) {
    if (plateShown(rt)) {
        // On a phone the dashboard grows out of its corner (UiZoom): the plate keeps beside it.
        const UiZoom* zoom = UiZoom::of(rt);
        const Rect dashboard = Hud::dashboardRect(zoom ? zoom->minText() : 0);
        // The plate moves just enough to leave a gap of 20. At its normal size the dashboard ends
        // at 420, so the shift is 420 + 20 - 440 = 0; grown 1.25 times it ends at 525 and the
        // plate moves by 105.
        const float dx = std::max(0.0f, dashboard.x + dashboard.w + 20 - kPlateRect.x);
        if (dx <= 0) {
            plate(p);
        } else {
            Painter moved(p.list(), p.layout().moved(dx, 0), p.regular(), p.bold());
            // The new painter is given the same text minimum, so the plate's words don't change
            // size when it moves.
            moved.setMinText(p.minText());
            plate(moved);
        }
    }
    if (wrongWayShown(rt)) wrongWay(p);
}

void GuideHud::plate(Painter& p) const {
    const WayGuide::Target& t = guide_.target();
    p.raisedFill(kPlateRect, kPlateColor, 18, 0.25f,
                 {{{kDiscX - kDiscRadius, kDiscY - kDiscRadius, 2 * kDiscRadius, 2 * kDiscRadius}, {0, 0, 0, 0.35f}, 0, true}});

    // The arrow: up is straight ahead, turned as the mark lies from the bus's heading.
    const float a = t.bearingDegrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    const UiLayout& l = p.layout();
    auto at = [&](float x, float y) {
        // (x, y) in the arrow's frame, y up; turned clockwise by the bearing on the screen.
        const float rx = kDiscX + x * c + y * s, ry = kDiscY + x * s - y * c;
        // A rectangle without size serves to map a single point to the surface, since the
        // triangles go straight to the ImGui list in surface coordinates.
        const Rect r = l.toSurface({rx, ry, 0, 0});
        return ImVec2(r.x, r.y);
    };
    const ImU32 col = Painter::packColor(kAccent);
    // The head reaches down to 4 and the shaft up to 5, an overlap that keeps a seam from showing
    // between them at any angle; the colour is opaque, so the overlap itself is not seen.
    p.list()->AddTriangleFilled(at(0, 30), at(22, 4), at(-22, 4), col);
    p.list()->AddQuadFilled(at(-8, 5), at(8, 5), at(8, -26), at(-8, -26), col);

    p.text(kDistanceRect, distanceText(t.metres), kDistanceSize, kInk, Painter::Align::Left, true);
    p.text(kLabelRect, t.label, kLabelSize, kDim, Painter::Align::Left);
}

void GuideHud::wrongWay(Painter& p) const {
    p.raisedFill(kWrongWayRect, kWarnColor, 20, 0.3f);
    p.text(kWarningRect, kWrongWayText, kWarningSize, kInk, Painter::Align::Center, true);
    p.text(kTurnRoundRect, kTurnRoundText, kWarningLineSize, kDim, Painter::Align::Center);
}

} // namespace rt
