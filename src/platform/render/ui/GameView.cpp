#include "platform/render/ui/GameView.h"

#include <imgui.h>

#include "platform/core/Runtime.h"
#include "platform/adnetworks/AdDisplay.h"
#include "platform/render/ui/AdOverlay.h"
#include "platform/render/ui/ImGuiLayer.h"
#include "platform/render/ui/Painter.h"
#include "platform/render/ui/UiLayout.h"

namespace rt {

GameView::GameView(ImGuiLayer& imgui, const std::string& assetsDir) : imgui_(imgui), textures_(assetsDir), ui_(textures_) {}

void GameView::follow(Runtime& rt, double dt) { scene_.drawList().collect(rt, rt.time().realTime(), dt); }

void GameView::draw(Runtime& rt, int width, int height, double dt, const RawInput& pointer, float uiWidth, float uiHeight,
                    bool followed, const std::function<void()>& imguiWindows) {
    double now = rt.time().realTime();
    if (followed) scene_.draw(scene_.drawList(), width, height, now);
    else scene_.draw(rt, width, height, now, dt);

    imgui_.beginFrame(uiWidth, uiHeight);
    ImGuiIO& io = ImGui::GetIO();
    UiLayout layout(io.DisplaySize.x, io.DisplaySize.y);
    Painter painter(ImGui::GetBackgroundDrawList(), layout, imgui_.regular(), imgui_.bold());
    hud_.drawDashboard(rt, painter);
    hud_.drawKeyHelp(rt, painter);
    ui_.draw(rt, painter, pointer.pointerX, pointer.pointerY, pointer.pointerDown);
    if (AdDisplay* ads = rt.findSystem<AdDisplay>()) {
        float rx = -1e9f, ry = -1e9f;
        if (pointer.pointerX >= 0) layout.toReference(pointer.pointerX, pointer.pointerY, rx, ry);
        AdOverlay::draw(*ads, painter, rx, ry);
    }
    if (imguiWindows) imguiWindows();
    imgui_.endFrame();
}

} // namespace rt
