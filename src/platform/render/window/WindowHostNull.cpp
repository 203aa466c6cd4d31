// Windows of nothing: no display, no GL context, no events; the size they are given.
#include "platform/render/window/WindowHost.h"

namespace rt {

namespace {

// Stores the few values the config gives it and hands them back, so code that needs only size,
// fullscreen state or the close flag runs without a GL context. Sizes are taken unclamped:
// setSize(100, 50) makes both the window and the framebuffer 100 by 50.
class NullWindow final : public Window {
public:
    explicit NullWindow(const WindowConfig& c)
        : width_(c.width), height_(c.height), fullscreen_(c.fullscreen), mouseAsTouch_(c.mouseAsTouch) {}

    bool shouldClose() const override { return closed_; }
    void requestClose() override { closed_ = true; }
    void swapBuffers() override {}
    // Writes this one flag and leaves the rest of `in` as the caller had it; no touches are made
    // even with mouseAsTouch set.
    void readKeysAndPointer(RawInput& in) override { in.touchScreen = mouseAsTouch_; }
    int framebufferWidth() const override { return width_; }
    int framebufferHeight() const override { return height_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool fullscreen() const override { return fullscreen_; }
    void setFullscreen(bool on) override { fullscreen_ = on; }
    void setSize(int width, int height) override {
        width_ = width;
        height_ = height;
    }
    void setVsync(bool) override {}
    // The clock stands still, so the time between two readings is 0 and must not be divided by.
    double seconds() const override { return 0; }
    std::string rendererName() const override { return ""; }
    double drawSeconds(double, double) override { return 0; }
    void startImGui() override {}
    void newImGuiFrame() override {}
    void stopImGui() override {}

private:
    int width_, height_;
    bool fullscreen_, mouseAsTouch_;
    bool closed_ = false;
};

class NullHost final : public WindowHost {
public:
    bool displayNamed() const override { return true; }
    // Never fails, so `error` is left untouched.
    std::unique_ptr<Window> open(const WindowConfig& config, std::string&) override {
        return std::make_unique<NullWindow>(config);
    }
};

} // namespace

std::unique_ptr<WindowHost> WindowHost::none() { return std::make_unique<NullHost>(); }

} // namespace rt
