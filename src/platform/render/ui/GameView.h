#pragma once
// One frame of the game on screen, in drawing order:
//   the scene (SceneRenderer)  ->  the driving dashboard and the key list  ->  the game's UI
//   ->  the ad overlay  ->  any ImGui windows of the caller (the settings panel)
// into the bound framebuffer. The window, the tests and the benchmark all draw through here.
#include <functional>
#include <memory>
#include <string>

#include "platform/render/ui/Hud.h"
#include "platform/render/window/RawInput.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/render/ui/UiRenderer.h"

namespace rt {

class ImGuiLayer;
class Runtime;

class GameView {
public:
    // Needs a current OpenGL context; throws ShaderError.
    GameView(ImGuiLayer& imgui, const std::string& assetsDir);

    // Follows the frame's poses (door swings) without drawing; for runs that draw only some
    // frames. Call once per frame that is not drawn.
    void follow(Runtime& rt, double dt);
    // Call once per frame after Runtime::frame (the key list's timer).
    void frameDone(Runtime& rt) { hud_.update(rt); }

    // `uiWidth`/`uiHeight` 0: the UI covers the window. `pointer` gives hover feedback.
    // `followed`: the poses of this frame were already followed.
    void draw(Runtime& rt, int width, int height, double dt, const RawInput& pointer = {}, float uiWidth = 0,
              float uiHeight = 0, bool followed = false, const std::function<void()>& imguiWindows = {});

    SceneRenderer& scene() { return scene_; }
    Hud& hud() { return hud_; }

private:
    ImGuiLayer& imgui_;
    SceneRenderer scene_;
    TextureCache textures_;
    UiRenderer ui_;
    Hud hud_;
};

} // namespace rt
