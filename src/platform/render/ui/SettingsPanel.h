#pragma once
#include "platform/render/window/Fwd.h"

namespace rt {

// The settings window on F1 (ImGui widgets): volume, steering sensitivity, window size, full
// screen, vsync, dynamic resolution, and the list of keys.
class SettingsPanel {
public:
    bool isOpen() const { return open_; }
    void setOpen(bool on) { open_ = on; }
    void toggle() { open_ = !open_; }

    // Draws the panel when open and edits `s`; returns true when a value changed this frame.
    bool draw(Settings& s);
    // Whether the open panel, as last drawn, lies over this point (window coordinates): a tap
    // there is the panel's, not the game's.
    bool covers(float x, float y) const;

private:
    bool open_ = false;
    float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0; // where it was last drawn
};

} // namespace rt
