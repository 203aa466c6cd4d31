#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/window/Fwd.h"
#include "platform/render/window/RawInput.h"

struct ImFont;

namespace rt {

class ImGuiRenderer;

// Dear ImGui on the window (the window's own platform side and our renderer, ImGuiRenderer) with
// the game's fonts. Each frame:
// beginFrame(), draw through Painter or ImGui widgets, endFrame().
class ImGuiLayer {
public:
    // Fonts are baked at this size and scaled down when drawn, so large labels stay crisp.
    static constexpr float kFontBakeSize = 48;

    explicit ImGuiLayer(Window& window);
    // Adds the game's two fonts to the current ImGui context's atlas (bold falls back to
    // regular, regular to ImGui's own); with no window, for measuring text (TextFit) once the
    // atlas is built.
    static void loadFonts(ImFont*& regular, ImFont*& bold);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // The UI surface is the window unless a size is given (an offscreen frame of that size).
    void beginFrame(float surfaceWidth = 0, float surfaceHeight = 0);
    void endFrame();

    // The frame's fingers as ImGui's pointer (window coordinates), where the platform turns no
    // touch into mouse events (the browser): the first finger points, presses while it lies and
    // is lifted where it lay, so a tap works ImGui's buttons, which act on release. Call once a
    // frame before beginFrame; without fingers the pointer is the mouse's again.
    void fingers(const std::vector<RawInput::Touch>& touches);

    ImFont* regular() const { return regular_; }
    ImFont* bold() const { return bold_; }
    // ImGui's own windows (the settings panel) want the pointer or the keyboard.
    bool wantsPointer() const;
    bool wantsKeyboard() const;
    // What draws ImGui's draw data (its last frame's figures).
    const ImGuiRenderer& renderer() const { return *renderer_; }

private:
    struct Finger {
        float x, y;
        bool down;
    };
    Window& window_;
    std::optional<Finger> finger_;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    std::unique_ptr<ImGuiRenderer> renderer_;
};

} // namespace rt
