#pragma once
// One frame of the game on screen, in drawing order:
//   the scene (SceneRenderer)  ->  the driving dashboard, the guidance and the key list  ->  the game's UI
//   and the keys' focus on it (ButtonFocus)
//   ->  the touch controls  ->  the ad overlay  ->  any ImGui windows of the caller (the
//   settings panel)
// into the bound framebuffer. The window, the tests and the benchmark all draw through here.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Fwd.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/render/ui/ButtonFocus.h"
#include "platform/render/ui/Fwd.h"
#include "platform/render/ui/GuideHud.h"
#include "platform/render/ui/Hud.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/render/ui/UiRenderer.h"

namespace rt {

// What one frame is drawn into and with.
struct FrameRequest {
    int width = 0, height = 0; // the bound framebuffer, in pixels
    double dt = 0;             // the frame's real length (door swings ease by it)
    // The UI's surface; 0 x 0: the window's.
    float uiWidth = 0, uiHeight = 0;
    // The pointer in window coordinates (-1 outside) for hover and press feedback.
    float pointerX = -1, pointerY = -1;
    bool pointerDown = false;
    // The poses of this frame were already followed (GameView::follow).
    bool followed = false;
    // The touch controls to draw over the game's UI (under an ad), none when not shown. With
    // them the widgets take their touch sizes (UiZoom) for this many surface pixels a CSS pixel.
    const TouchControls* touch = nullptr;
    float pixelRatio = 1;
    // ImGui windows of the caller (the settings panel), drawn last, with the game's UI layout.
    std::function<void(const UiLayout&)> imguiWindows;
};

class GameView {
public:
    // Needs a current OpenGL context; throws ShaderError.
    GameView(ImGuiLayer& imgui, const std::string& assetsDir);

    // Follows the frame's poses (door swings) without drawing; for runs that draw only some
    // frames. Call once per frame that is not drawn.
    void follow(Runtime& rt, double dt);
    // Call once per frame after Runtime::frame (the key list's timer, the guidance); dt is the
    // frame's real length.
    void frameDone(Runtime& rt, double dt = 1.0 / 60) {
        hud_.update(rt);
        guide_.update(rt, dt);
    }

    void draw(Runtime& rt, const FrameRequest& frame);

    SceneRenderer& scene() { return scene_; }
    Hud& hud() { return hud_; }
    GuideHud& guide() { return guide_; }
    ButtonFocus& focus() { return focus_; }

private:
    ImGuiLayer& imgui_;
    SceneRenderer scene_;
    TextureCache textures_;
    UiRenderer ui_;
    Hud hud_;
    GuideHud guide_;
    ButtonFocus focus_;
};

} // namespace rt
