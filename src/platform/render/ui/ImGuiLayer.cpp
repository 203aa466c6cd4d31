#include "platform/render/ui/ImGuiLayer.h"

#include <imgui.h>

#include <filesystem>
#include <string>

#include "platform/render/ui/ImGuiRenderer.h"
#include "platform/render/window/Window.h"
#include "platform/scene/SceneFiles.h"

namespace rt {

namespace {

// DejaVu cut to the glyphs the game draws (assets/fonts, tools/make-fonts.sh), else the whole
// font as nearly every Linux desktop has it (Debian: fonts-dejavu-core); without either ImGui's
// built-in font is used.
ImFont* loadFirst(const std::string& name, float size) {
    std::string paths[] = {SceneFiles::defaultRoot() + "/assets/fonts/" + name, "/usr/share/fonts/truetype/dejavu/" + name};
    for (const std::string& p : paths) {
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) {
            ImFontConfig cfg;
            cfg.OversampleH = 2;
            cfg.OversampleV = 1;
            if (ImFont* f = ImGui::GetIO().Fonts->AddFontFromFileTTF(p.c_str(), size, &cfg)) return f;
        }
    }
    return nullptr;
}

} // namespace

ImGuiLayer::ImGuiLayer(Window& window) : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the settings panel's place is not worth a file
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 8;
    style.FrameRounding = 5;
    style.GrabRounding = 5;

    loadFonts(regular_, bold_);
    // ImGui's own windows use the regular font at a readable size.
    io.FontDefault = regular_;
    io.FontGlobalScale = 18.0f / kFontBakeSize;

    window_.startImGui();
    renderer_ = std::make_unique<ImGuiRenderer>();
}

void ImGuiLayer::loadFonts(ImFont*& regular, ImFont*& bold) {
    regular = loadFirst("DejaVuSans.ttf", kFontBakeSize);
    bold = loadFirst("DejaVuSans-Bold.ttf", kFontBakeSize);
    if (!regular) regular = ImGui::GetIO().Fonts->AddFontDefault();
    if (!bold) bold = regular;
}

ImGuiLayer::~ImGuiLayer() {
    renderer_.reset();
    window_.stopImGui();
    ImGui::DestroyContext();
}

void ImGuiLayer::fingers(const std::vector<RawInput::Touch>& touches) {
    if (touches.empty()) {
        // A finger lifted before the last frame was drawn (a quick tap) is let go one frame
        // later, at the same place.
        if (finger_ && finger_->down) finger_->down = false;
        else finger_.reset();
        return;
    }
    const RawInput::Touch& t = touches.front();
    finger_ = Finger{t.x, t.y, t.began || !t.ended};
}

void ImGuiLayer::beginFrame(float surfaceWidth, float surfaceHeight) {
    window_.newImGuiFrame();
    if (finger_) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = {finger_->x, finger_->y};
        io.MouseDown[0] = finger_->down;
    }
    if (surfaceWidth > 0 && surfaceHeight > 0) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {surfaceWidth, surfaceHeight};
        io.DisplayFramebufferScale = {1, 1};
    }
    ImGui::NewFrame();
}

void ImGuiLayer::endFrame() {
    ImGui::Render();
    renderer_->render(*ImGui::GetDrawData());
}

bool ImGuiLayer::wantsPointer() const { return ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::wantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

} // namespace rt
