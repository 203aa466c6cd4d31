#pragma once

namespace rt {

class Settings;

// The settings window on F1 (ImGui widgets): volume, steering sensitivity, window size, full
// screen, vsync, dynamic resolution, and the list of keys.
class SettingsPanel {
public:
    bool isOpen() const { return open_; }
    void setOpen(bool on) { open_ = on; }
    void toggle() { open_ = !open_; }

    // Draws the panel when open and edits `s`; returns true when a value changed this frame.
    bool draw(Settings& s);

private:
    bool open_ = false;
};

} // namespace rt
