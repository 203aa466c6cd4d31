/*
 * Paints a frame in layers, from the scene up to the caller's ImGui windows, each over the ones
 * before. The scene's poses are to be followed once a frame: either follow() has done it and the
 * request says so, or the scene gets the frame's length and does it while drawing. All the rest
 * happens between beginFrame and endFrame of the ImGui layer, through painters that share its
 * fonts and differ in the layout they map with.
 */
#include "platform/render/ui/GameView.h"

#include <imgui.h>

#include "platform/adnetworks/AdDisplay.h"
#include "platform/core/Runtime.h"
#include "platform/render/ui/AdOverlay.h"
#include "platform/render/ui/ImGuiLayer.h"
#include "platform/render/ui/Painter.h"
#include "platform/render/ui/TouchControls.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/render/ui/UiZoom.h"

namespace rt {

GameView::GameView(ImGuiLayer& imgui, const std::string& assetsDir) : imgui_(imgui), textures_(assetsDir), ui_(textures_) {}

void GameView::follow(Runtime& rt, double dt) { scene_.drawList().collect(rt, rt.time().realTime(), dt); }

void GameView::draw(Runtime& rt, const FrameRequest& f) {
    double now = rt.time().realTime();
    if (f.followed) scene_.draw(scene_.drawList(), f.width, f.height, now);
    else scene_.draw(rt, f.width, f.height, now, f.dt);

    imgui_.beginFrame(f.uiWidth, f.uiHeight);
    ImGuiIO& io = ImGui::GetIO();
    const float w = io.DisplaySize.x, h = io.DisplaySize.y;
    AdDisplay* ads = rt.findSystem<AdDisplay>();
    // The game's UI keeps clear of the banners' bands; the banners are drawn on the plain fit.
    const UiLayout layout = AdOverlay::layout(ads, w, h), plain(w, h);
    UiZoom& zoom = rt.system<UiZoom>();
    // Has to come before the drawing below, which reads the minimum text size and the widgets'
    // placement from it in this same frame.
    zoom.set(f.touch != nullptr, f.pixelRatio, layout.scale());
    Painter painter(ImGui::GetBackgroundDrawList(), layout, imgui_.regular(), imgui_.bold());
    painter.setMinText(zoom.minText());
    hud_.drawDashboard(rt, painter);
    guide_.draw(rt, painter);
    hud_.drawKeyHelp(rt, painter);
    ui_.setTouch(f.touch != nullptr);
    ui_.draw(rt, painter, f.pointerX, f.pointerY, f.pointerDown);
    focus_.draw(rt, painter);
    if (f.touch) f.touch->draw(painter, w, h, &zoom);
    if (ads) {
        Painter bannerPainter(ImGui::GetBackgroundDrawList(), plain, imgui_.regular(), imgui_.bold());
        AdOverlay::drawBanners(*ads, bannerPainter, w, h);
        // With the pointer outside the window the position stays far off the reference screen, so
        // it lies over none of the ad's buttons.
        float rx = -1e9f, ry = -1e9f;
        if (f.pointerX >= 0) layout.toReference(f.pointerX, f.pointerY, rx, ry);
        AdOverlay::drawFullScreen(*ads, painter, rx, ry, f.touch == nullptr);
    }
    // Painted after the ads, so on a touch screen held upright this notice covers them too.
    if (f.touch && TouchControls::upright(w, h)) {
        Painter plainPainter(ImGui::GetBackgroundDrawList(), plain, imgui_.regular(), imgui_.bold());
        TouchControls::drawTurnPhone(plainPainter);
    }
    // Must run before endFrame, while the ImGui frame is still open.
    if (f.imguiWindows) f.imguiWindows(layout);
    imgui_.endFrame();
}

} // namespace rt
