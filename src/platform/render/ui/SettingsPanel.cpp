#include "platform/render/ui/SettingsPanel.h"

#include <imgui.h>

#include <cstdio>

#include "platform/render/ui/Hud.h"
#include "platform/render/window/Settings.h"

namespace rt {

namespace {

struct SizeChoice {
    int w, h;
};
constexpr SizeChoice kSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};

// Graphics: Auto (by the machine and the frame rate), High (the full look) or Low (light baked
// once, for weak graphics), as three buttons in a row, the chosen one lit.
bool graphicsRow(Settings& s) {
    static constexpr const char* kWords[] = {"auto", "high", "low"};
    static constexpr const char* kLabels[] = {"Auto", "High", "Low"};
    bool changed = false;
    ImGui::TextUnformatted("Graphics");
    for (int i = 0; i < 3; ++i) {
        ImGui::SameLine(i == 0 ? 170.0f : 0.0f);
        bool chosen = s.graphicsQuality == kWords[i];
        if (chosen) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (ImGui::Button(kLabels[i], {72, 0}) && !chosen) {
            s.graphicsQuality = kWords[i];
            changed = true;
        }
        if (chosen) ImGui::PopStyleColor();
    }
    return changed;
}

} // namespace

bool SettingsPanel::draw(Settings& s) {
    if (!open_) return false;
    bool changed = false;
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f}, ImGuiCond_Appearing, {0.5f, 0.5f});
    ImGui::SetNextWindowSize({440, 0}, ImGuiCond_Appearing);
    if (ImGui::Begin("Settings", &open_, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize)) {
        ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        left_ = at.x, top_ = at.y, right_ = at.x + size.x, bottom_ = at.y + size.y;
        int volume = int(s.volume * 100 + 0.5f);
        if (ImGui::SliderInt("Volume", &volume, 0, 100, "%d %%")) {
            s.volume = float(volume) / 100.0f;
            changed = true;
        }
        changed |= ImGui::SliderFloat("Steering", &s.steeringSensitivity, 0.25f, 2.0f, "%.2f x");

        char current[32];
        std::snprintf(current, sizeof current, "%d x %d", s.windowWidth, s.windowHeight);
        if (ImGui::BeginCombo("Window size", current)) {
            for (const SizeChoice& c : kSizes) {
                char label[32];
                std::snprintf(label, sizeof label, "%d x %d", c.w, c.h);
                bool selected = c.w == s.windowWidth && c.h == s.windowHeight;
                if (ImGui::Selectable(label, selected) && !selected) {
                    s.windowWidth = c.w;
                    s.windowHeight = c.h;
                    changed = true;
                }
            }
            ImGui::EndCombo();
        }
        changed |= ImGui::Checkbox("Full screen (F11)", &s.fullscreen);
        changed |= ImGui::Checkbox("Vertical sync", &s.vsync);
        changed |= ImGui::Checkbox("Draw the scene smaller when frames are slow", &s.dynamicResolution);
        changed |= graphicsRow(s);

        ImGui::Separator();
        ImGui::TextUnformatted("Keys");
        for (int i = 0; i < Hud::kKeyLineCount; ++i) {
            ImGui::BulletText("%s", Hud::kKeyLines[i][0]);
            ImGui::SameLine(170);
            ImGui::TextUnformatted(Hud::kKeyLines[i][1]);
        }
        ImGui::Separator();
        if (ImGui::Button("Close")) open_ = false;
    }
    ImGui::End();
    return changed;
}

bool SettingsPanel::covers(float x, float y) const {
    return open_ && x >= left_ && x < right_ && y >= top_ && y < bottom_;
}

} // namespace rt
