// The settings panel: its layout, its rows and their input.
//
//   layout    where the panel lies and how tall its rows are for the screen's size
//   Frame     one draw: the painter, the pointer, the keys, the rows laid one under another
//   rows      slider, choice, action and note rows; the tabs and Close
//   pages     what each page holds
#include "platform/render/ui/SettingsPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/render/ui/Hud.h"
#include "platform/render/ui/Painter.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/render/window/Settings.h"

namespace rt {

namespace {

struct SizeChoice {
    int w, h;
};
constexpr SizeChoice kSizes[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};

// The game's colours: a panel's backdrop, its primary (orange) buttons, and a quieter slate for
// the choices not taken.
constexpr Color kBackdrop{0.08f, 0.1f, 0.14f, 0.96f};
constexpr Color kChosen{0.95f, 0.65f, 0.1f, 1};
constexpr Color kOther{0.24f, 0.28f, 0.36f, 1};
constexpr Color kInk{1, 1, 1, 0.95f};
constexpr Color kDim{1, 1, 1, 0.7f};
constexpr Color kAccent{1.0f, 0.72f, 0.15f, 1};
constexpr Color kShade{0, 0, 0, 0.5f};

// Reference pixels on a 1280 x 720 screen; rows grow on small screens (rowHeight).
constexpr float kRow = 64, kGap = 10, kPad = 28, kLabelWidth = 300;
constexpr float kText = 24;
constexpr float kMaxHeight = 704;
constexpr int kFirstRow = 2; // items: Close, the tabs, then the page's rows

const char* pageName(SettingsPanel::Page p) {
    switch (p) {
    case SettingsPanel::Page::Sound: return "Sound";
    case SettingsPanel::Page::Controls: return "Controls";
    case SettingsPanel::Page::Display: return "Display";
    case SettingsPanel::Page::Keys: return "Keys";
    }
    return "";
}

} // namespace

// ---- Layout -----------------------------------------------------------------------------------

namespace {

// Reference pixels per CSS pixel.
float perCss(const UiLayout& l, float ratio) { return std::max(ratio, 0.25f) / std::max(l.scale(), 1e-3f); }

} // namespace

float SettingsPanel::rowHeight(const UiLayout& l, float ratio) { return std::max(kRow, kMinTarget * perCss(l, ratio)); }
float SettingsPanel::textSize(const UiLayout& l, float ratio) { return std::max(kText, kMinText * perCss(l, ratio)); }

int SettingsPanel::rowCount(const UiLayout& l, float ratio) {
    // A title, the tabs and up to five rows, as many as the screen's height holds.
    const float row = rowHeight(l, ratio);
    return std::clamp(int((kMaxHeight - kPad * 1.5f + kGap) / (row + kGap)), 1, 7);
}

Rect SettingsPanel::panelRect(const UiLayout& l, float ratio) {
    // Wide enough for a label and four choices.
    const int rows = rowCount(l, ratio);
    const float h = kPad * 1.5f + rowHeight(l, ratio) * float(rows) + kGap * float(rows - 1);
    return {120, (float(kReferenceHeight) - h) / 2, 1040, h};
}

// ---- Frame ------------------------------------------------------------------------------------

struct SettingsPanel::Frame {
    Painter& p;
    const UiLayout& layout;
    float row, text, perCss; // perCss: reference pixels per CSS pixel
    Rect panel;
    float y; // the next row's top
    // The pointer on the reference screen, and this frame's press and release.
    float px, py;
    bool down, pressed, released;
    int& grabbed; // the item a press began on (kept between frames), -1 none, -2 the dimmed screen
    // Keys for the focused item.
    int focus;
    int item = 0;
    bool left = false, right = false, enter = false;
    bool changed = false;

    bool inside(const Rect& r) const { return r.contains(px, py); }
    // An item: a number for the keys' focus and the pointer's grab.
    int next() { return item++; }
    // A press that began on the item and ended on it.
    bool tapped(int id, const Rect& r) {
        if (pressed && inside(r)) grabbed = id;
        return released && grabbed == id && inside(r);
    }
    void ring(int id, const Rect& r) {
        if (id == focus) p.outline({r.x - 4, r.y - 4, r.w + 8, r.h + 8}, {1, 1, 1, 0.95f}, 14, 3);
    }
    Rect rowRect() {
        Rect r{panel.x + kPad, y, panel.w - 2 * kPad, row};
        y += row + kGap;
        return r;
    }
    bool roomForRow() const { return y + row <= panel.y + panel.h - kPad / 2 + 1; }
    float smallText() const { return std::max(kMinText * perCss, text * 0.85f); }
    void label(const Rect& r, const std::string& s) {
        p.text({r.x, r.y, kLabelWidth - 16, r.h}, s, text, kInk, Painter::Align::Left, true);
    }
    Rect controlRect(const Rect& r) const { return {r.x + kLabelWidth, r.y, r.w - kLabelWidth, r.h}; }

    // A button of the game's look; true when tapped or, in focus, pressed with Enter.
    bool button(const Rect& r, const std::string& s, const Color& c, bool live = true) {
        int id = next();
        const bool hover = live && inside(r);
        UiRenderer::drawButton(p, r, s, c, live, hover, down && grabbed == id);
        ring(id, r);
        return live && (tapped(id, r) || (id == focus && enter));
    }

    // A value from low to high in steps, dragged or stepped by Left and Right (five steps).
    // `format` prints the value times `unit` (100 for a percentage).
    bool slider(const std::string& name, float& value, float low, float high, float step, const char* format,
                float shown, float unit = 1) {
        const Rect r = rowRect();
        label(r, name);
        const Rect area = controlRect(r);
        const int id = next();
        const float valueWidth = text * 4.2f;
        const Rect track{area.x + row * 0.25f, area.y + area.h / 2 - 6, area.w - valueWidth - row * 0.5f, 12};
        const Rect grab{area.x, area.y, area.w - valueWidth, area.h};
        if (pressed && inside(grab)) grabbed = id;
        float v = value;
        if (grabbed == id && down && track.w > 0) {
            float t = std::clamp((px - track.x) / track.w, 0.0f, 1.0f);
            v = low + std::round(t * (high - low) / step) * step;
        }
        if (id == focus && (left || right)) v = std::clamp(shown + (right ? step * 5 : -step * 5), low, high);
        v = std::clamp(v, low, high);
        bool moved = std::fabs(v - value) > 1e-6f && (grabbed == id || id == focus);
        if (moved) {
            value = v;
            shown = v;
        }
        const float t = high > low ? (shown - low) / (high - low) : 0;
        p.fill(track, {1, 1, 1, 0.16f}, 6);
        p.fill({track.x, track.y, track.w * t, track.h}, kChosen, 6);
        const float knob = row * 0.32f;
        p.circle(track.x + track.w * t, track.y + track.h / 2, knob, grabbed == id && down ? kAccent : kInk);
        char digits[32];
        std::snprintf(digits, sizeof digits, format, double(shown * unit));
        p.text({area.x + area.w - valueWidth, area.y, valueWidth, area.h}, digits, text, kInk, Painter::Align::Right, true);
        ring(id, {area.x, area.y + 4, area.w, area.h - 8});
        changed |= moved;
        return moved;
    }

    // One of a few choices side by side; the one taken is lit. Left and Right step through them.
    bool choice(const std::string& name, const std::vector<std::string>& options, int& chosen) {
        const Rect r = rowRect();
        label(r, name);
        const Rect area = controlRect(r);
        const int id = next();
        const float w = (area.w - kGap * float(options.size() - 1)) / float(options.size());
        int picked = chosen;
        for (size_t i = 0; i < options.size(); ++i) {
            const Rect b{area.x + (w + kGap) * float(i), area.y, w, area.h};
            const int sub = 1000 + id * 10 + int(i); // a grab of its own, not a focus row
            const bool hover = inside(b);
            UiRenderer::drawButton(p, b, options[i], int(i) == chosen ? kChosen : kOther, true, hover, down && grabbed == sub);
            if (tapped(sub, b)) picked = int(i);
        }
        if (id == focus && (left || right))
            picked = std::clamp(chosen + (right ? 1 : -1), 0, int(options.size()) - 1);
        if (id == focus && enter) picked = (chosen + 1) % int(options.size());
        ring(id, area);
        const bool moved = picked != chosen;
        if (moved) chosen = picked;
        changed |= moved;
        return moved;
    }

    bool onOff(const std::string& name, bool& on) {
        int i = on ? 0 : 1;
        if (!choice(name, {"On", "Off"}, i)) return false;
        on = i == 0;
        return true;
    }

    // A line of explanation under the rows, in the row's place.
    void note(const std::string& s) {
        if (!roomForRow()) return;
        const Rect r = rowRect();
        p.text(r, s, smallText(), kDim, Painter::Align::Left);
    }
};

// ---- Pages ------------------------------------------------------------------------------------

std::vector<SettingsPanel::Page> SettingsPanel::pages(const Where& where) const {
    std::vector<Page> out{Page::Sound, Page::Controls, Page::Display};
    if (!where.touch) out.push_back(Page::Keys);
    return out;
}

void SettingsPanel::setOpen(bool on) {
    if (on == open_) return;
    open_ = on;
    shown_ = false;
    keys_.clear();
    focus_ = -1;
    grabbed_ = -1;
}

bool SettingsPanel::covers(float, float) const { return open_ && shown_; }

bool SettingsPanel::draw(Settings& s, const UiLayout& layout, ImFont* regular, ImFont* bold, const Where& where) {
    if (!open_) return false;
    ImGuiIO& io = ImGui::GetIO();
    // One window over the whole surface takes the pointer from the game; everything is drawn
    // on its draw list in the game's own look.
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##settings", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav);
    ImGui::InvisibleButton("##all", io.DisplaySize.x > 0 && io.DisplaySize.y > 0 ? io.DisplaySize : ImVec2{1, 1});
    Painter painter(ImGui::GetWindowDrawList(), layout, regular, bold);
    // The touch that opened the panel (the Settings button, outside it) is no tap on the panel.
    const bool wasShown = std::exchange(shown_, true);

    const std::vector<Page> shownPages = pages(where);
    if (std::find(shownPages.begin(), shownPages.end(), page_) == shownPages.end()) page_ = Page::Sound;

    // The keys: rows by Up and Down (Close, the tabs, then the page's rows), the page by Tab.
    bool left = false, right = false, enter = false;
    for (const std::string& k : keys_) {
        // The focus starts on the page's first row (Close and the tabs come before it).
        if (focus_ < 0 && (k == "Up" || k == "Down")) focus_ = std::min(kFirstRow, std::max(0, itemCount_ - 1));
        else if (k == "Up") focus_ = focus_ <= 0 ? std::max(0, itemCount_ - 1) : focus_ - 1;
        else if (k == "Down") focus_ = focus_ + 1 >= itemCount_ ? 0 : focus_ + 1;
        else if (k == "Left") left = true;
        else if (k == "Right") right = true;
        else if (k == "Enter" || k == "Space") enter = true;
        else if (k == "Tab") {
            auto it = std::find(shownPages.begin(), shownPages.end(), page_);
            page_ = ++it == shownPages.end() ? shownPages.front() : *it;
        }
    }
    keys_.clear();
    if (focus_ < 0 && (left || right || enter)) focus_ = std::min(kFirstRow, std::max(0, itemCount_ - 1)), left = right = enter = false;

    float px = -1e9f, py = -1e9f;
    layout.toReference(io.MousePos.x, io.MousePos.y, px, py);
    int& grabbed = grabbed_;
    bool closing = false;
    const float ratio = where.pixelRatio;
    Frame f{painter, layout, rowHeight(layout, ratio), textSize(layout, ratio), perCss(layout, ratio), panelRect(layout, ratio), 0, px, py,
            io.MouseDown[0], io.MouseClicked[0], io.MouseReleased[0], grabbed, focus_};
    f.left = left, f.right = right, f.enter = enter;
    f.y = f.panel.y + kPad / 2;

    // The game lies dimmed around the panel; a tap there closes it.
    painter.fill({-4000, -4000, 9280, 8720}, kShade);
    UiRenderer::drawPanel(painter, f.panel, kBackdrop, "");
    if (f.released && grabbed == -2 && !f.inside(f.panel)) closing = true;
    if (f.pressed && !f.inside(f.panel) && wasShown) grabbed = -2;

    // Title and Close.
    {
        Rect head = f.rowRect();
        painter.text({head.x, head.y, head.w / 2, head.h}, "Settings", UiRenderer::kPanelTitleSize * std::max(1.0f, f.text / kText),
                     kInk, Painter::Align::Left, true);
        const float w = std::max(180.0f, f.row * 2.4f);
        if (f.button({head.x + head.w - w, head.y, w, head.h}, "Close", kChosen)) closing = true;
    }
    // Tabs.
    {
        Rect tabs = f.rowRect();
        const float w = (tabs.w - kGap * float(shownPages.size() - 1)) / float(shownPages.size());
        const int id = f.next();
        for (size_t i = 0; i < shownPages.size(); ++i) {
            const Rect b{tabs.x + (w + kGap) * float(i), tabs.y, w, tabs.h};
            const int sub = 100000 + int(i);
            UiRenderer::drawButton(painter, b, pageName(shownPages[i]), shownPages[i] == page_ ? kChosen : kOther, true,
                                   f.inside(b), f.down && grabbed == sub);
            if (f.tapped(sub, b)) page_ = shownPages[i];
        }
        if (id == f.focus && (f.left || f.right)) {
            auto it = std::find(shownPages.begin(), shownPages.end(), page_);
            size_t at = size_t(it - shownPages.begin());
            at = f.right ? std::min(at + 1, shownPages.size() - 1) : (at == 0 ? 0 : at - 1);
            page_ = shownPages[at];
        }
        f.ring(id, tabs);
    }

    switch (page_) {
    case Page::Sound: {
        // The music's slider shows what is heard: switched off (the menu's Music Off) it stands at
        // 0, and moving it up switches the music on again.
        float music = s.musicHeard();
        if (f.slider("Music", music, 0, 1, 0.01f, "%.0f%%", s.musicHeard(), 100)) {
            s.musicOn = music > 0;
            if (music > 0) s.musicVolume = music;
        }
        f.slider("Effects", s.effectsVolume, 0, 1, 0.01f, "%.0f%%", s.effectsVolume, 100);
        f.slider("Engine", s.engineVolume, 0, 1, 0.01f, "%.0f%%", s.engineVolume, 100);
        f.note("Music: the menu's and the levels' tunes and the radio. Effects: horn, voices, hits.");
        break;
    }
    case Page::Controls: {
        if (where.touch && where.tilt != TiltSensor::Access::None) {
            int steering = s.steering == Settings::Steering::Tilt ? 1 : 0;
            {
                // A browser that asks the player (iOS) asks only inside a finger's own event: the
                // question goes out as the finger that came down on Tilt lifts, so it is asked for
                // when the finger comes down, before the choice (made as it lifts).
                const Rect area = f.controlRect({f.panel.x + kPad, f.y, f.panel.w - 2 * kPad, f.row});
                const float half = (area.w - kGap) / 2;
                if (f.pressed && f.inside({area.x + half + kGap, area.y, half, area.h})) askTilt_ = true;
            }
            if (f.choice("Steering", {"Buttons", "Tilt"}, steering)) {
                s.steering = steering ? Settings::Steering::Tilt : Settings::Steering::Buttons;
                if (s.steering == Settings::Steering::Tilt) {
                    // The phone as the player holds it now drives straight on.
                    askTilt_ = true;
                    setCentre_ = true;
                }
            }
            if (s.steering == Settings::Steering::Tilt) {
                Rect r = f.rowRect();
                f.label(r, "Tilt centre");
                Rect area = f.controlRect(r);
                const float w = std::max(220.0f, f.row * 3.2f);
                if (f.button({area.x, area.y, w, area.h}, "Set centre", kChosen)) {
                    askTilt_ = true;
                    setCentre_ = true;
                }
                std::string state;
                switch (where.tilt) {
                case TiltSensor::Access::Ask:
                case TiltSensor::Access::Asking: state = "Allow motion when asked"; break;
                case TiltSensor::Access::Refused: state = "Motion refused: allow it in the browser"; break;
                case TiltSensor::Access::Live: {
                    char line[64];
                    std::snprintf(line, sizeof line, "Tilt now %+.0f\xc2\xb0", where.tiltAngle ? double(*where.tiltAngle - s.tiltNeutral) : 0.0);
                    state = where.tiltAngle ? line : "Hold the phone up";
                    break;
                }
                case TiltSensor::Access::None: break;
                }
                painter.text({area.x + w + kGap * 2, area.y, area.w - w - kGap * 2, area.h}, state, f.smallText(), kDim,
                             Painter::Align::Left);
            }
        }
        f.slider("Steering speed", s.steeringSensitivity, 0.25f, 2.0f, 0.05f, "%.2fx", s.steeringSensitivity);
        int view = int(s.view);
        if (f.choice("Camera", {"Chase", "Near", "Cab"}, view)) s.view = Settings::View(view);
        f.note(where.touch ? "The Camera button switches the view while you drive." : "C switches the camera while you drive.");
        break;
    }
    case Page::Display: {
        // Choices of how the scene is drawn come first, on every screen; the window's own
        // size, full screen and vertical sync only where the game has a window of its own.
        {
            // Auto (by the machine and the frame rate), High (the full look) or Low (light baked
            // once, for weak graphics).
            static constexpr const char* kWords[] = {"auto", "high", "low"};
            int quality = 0;
            for (int i = 0; i < 3; ++i)
                if (s.graphicsQuality == kWords[i]) quality = i;
            if (f.choice("Graphics", {"Auto", "High", "Low"}, quality)) s.graphicsQuality = kWords[quality];
        }
        f.onOff("Fit slow frames", s.dynamicResolution);
        if (where.desktopWindow) {
            f.onOff("Full screen", s.fullscreen);
            int size = -1;
            for (size_t i = 0; i < std::size(kSizes); ++i)
                if (kSizes[i].w == s.windowWidth && kSizes[i].h == s.windowHeight) size = int(i);
            int picked = size;
            if (f.choice("Window", {"720p", "900p", "1080p", "1440p"}, picked) && picked >= 0) {
                s.windowWidth = kSizes[picked].w;
                s.windowHeight = kSizes[picked].h;
            }
            f.onOff("Vertical sync", s.vsync);
        }
        f.note("Fit slow frames: draw the scene smaller while frames take long; the text stays sharp.");
        break;
    }
    case Page::Keys: {
        const float line = std::max(30.0f, f.text * 1.2f);
        const float colW = (f.panel.w - 2 * kPad) / 2;
        for (int i = 0; i < Hud::kKeyLineCount; ++i) {
            const float x = f.panel.x + kPad + colW * float(i % 2), y = f.y + line * float(i / 2);
            painter.text({x, y, 190, line}, Hud::kKeyLines[i][0], f.text * 0.85f, kAccent, Painter::Align::Left, true);
            painter.text({x + 196, y, colW - 200, line}, Hud::kKeyLines[i][1], f.text * 0.85f, kInk, Painter::Align::Left);
        }
        break;
    }
    }

    if (!f.down) grabbed = -1;
    itemCount_ = f.item;
    if (focus_ >= itemCount_) focus_ = itemCount_ - 1;
    ImGui::End();
    if (closing) setOpen(false);
    return f.changed;
}

} // namespace rt
