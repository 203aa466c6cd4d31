#pragma once
// The settings panel (F1, or the Settings button of a touch screen), drawn like the game's own
// panels (UiRenderer's panel and button look, the game's fonts) on the game's UI layout, over
// everything, with the game paused under it. Its pages:
//   Sound     music, effects and engine volumes
//   Controls  steering by buttons or by tilting the phone (touch screens whose browser tells the
//             tilt), the tilt's centre, steering sensitivity, the camera
//   Display   full screen, window size, vertical sync (a desktop window), drawing the scene
//             smaller while frames are slow; the place for more drawing choices
//   Keys      the keys (not on a touch screen)
// Its rows grow on a small screen so that every button stays at least kMinTarget and every text
// kMinText CSS pixels high. It is worked by the pointer or a finger
// (through ImGui's pointer), and by keys: Up and Down choose a row, Left and Right change it,
// Enter presses, Tab turns the page, Esc closes (the window's part).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/render/window/Fwd.h"
#include "platform/render/window/TiltSensor.h"

struct ImFont;

namespace rt {

class Painter;

class SettingsPanel {
public:
    enum class Page { Sound, Controls, Display, Keys };

    // CSS pixels (surface pixels over the pixel ratio): a finger's target and the smallest text.
    static constexpr float kMinTarget = 46;
    static constexpr float kMinText = 15;

    // What the panel offers depends on where the game runs.
    struct Where {
        bool touch = false;        // a touch screen: steering choice, no key page
        bool desktopWindow = true; // the window's own size, full screen and vsync can be set
        TiltSensor::Access tilt = TiltSensor::Access::None;
        std::optional<float> tiltAngle; // the phone's wheel angle now, when known
        float pixelRatio = 1;      // surface pixels per CSS pixel (Window::pixelRatio)
    };

    bool isOpen() const { return open_; }
    void setOpen(bool on);
    void toggle() { setOpen(!open_); }
    Page page() const { return page_; }
    void setPage(Page p) { page_ = p; }

    // Draws the panel when open on the game's UI `layout` and edits `s`; returns true when a
    // value changed this frame. Call between ImGui's frame begin and end.
    bool draw(Settings& s, const UiLayout& layout, ImFont* regular, ImFont* bold, const Where& where);
    // A key for the panel while it is open ("Up", "Down", "Left", "Right", "Enter", "Space",
    // "Tab"), acted on at the next draw.
    void key(const std::string& k) { keys_.push_back(k); }
    // Whether the open panel, as last drawn, lies over this point (window coordinates): a tap
    // there is the panel's, not the game's. The dimmed screen around it is the panel's too (a
    // tap there closes it).
    bool covers(float x, float y) const;
    // The panel asks for the tilt sensor (the player chose tilt, or tapped "Set centre" before
    // readings came) and for the wheel angle now to become the neutral one. Each once.
    bool takeAskTilt() { return std::exchange(askTilt_, false); }
    bool takeSetCentre() { return std::exchange(setCentre_, false); }

    // Where the panel lies on the reference screen, its row height and text size, for this
    // layout on a surface of this pixel ratio.
    static Rect panelRect(const UiLayout& layout, float pixelRatio = 1);
    static float rowHeight(const UiLayout& layout, float pixelRatio = 1);
    static float textSize(const UiLayout& layout, float pixelRatio = 1);
    // Rows the panel holds (the title and the tabs among them).
    static int rowCount(const UiLayout& layout, float pixelRatio = 1);

private:
    struct Frame; // one draw's layout, input and painter
    std::vector<Page> pages(const Where& where) const;
    bool open_ = false;
    Page page_ = Page::Sound;
    int focus_ = -1; // the keys' row, -1 none yet
    int itemCount_ = 0;
    std::vector<std::string> keys_;
    bool askTilt_ = false, setCentre_ = false;
    bool shown_ = false; // drawn since it opened: covers() holds
    int grabbed_ = -1;   // what the pointer's press began on
};

} // namespace rt
