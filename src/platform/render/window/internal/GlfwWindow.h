#pragma once
// The GLFW window both GLFW hosts open (WindowHostDesktop.cpp, WindowHostBrowser.cpp): only
// their sources and GlfwWindow.cpp include this header.
#include "platform/render/window/TouchTracker.h"
#include "platform/render/window/Window.h"

struct GLFWwindow;

namespace rt {

class GlfwWindow : public Window {
public:
    ~GlfwWindow() override;
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    bool shouldClose() const override;
    void requestClose() override;
    void swapBuffers() override;
    void readKeysAndPointer(RawInput& in) override;
    int framebufferWidth() const override;
    int framebufferHeight() const override;
    int width() const override;
    int height() const override;
    bool fullscreen() const override { return fullscreen_; }
    void setFullscreen(bool on) override;
    void setSize(int width, int height) override;
    void setVsync(bool on) override;
    double seconds() const override;
    void startImGui() override;
    void newImGuiFrame() override;
    void stopImGui() override;

protected:
    GlfwWindow() = default;
    // Opens the window with the host's context hints; false with `error` saying why (nothing is
    // left open then).
    bool openWith(const WindowConfig& config, void (*contextHints)(), std::string& error);
    GLFWwindow* handle() const { return window_; }
    // Whether the pointer is over the window.
    virtual bool pointerInside() const = 0;
    // Once per frame before the events are read: a browser's canvas follows the page.
    virtual void fitToPage() {}

private:
    static void keyCallback(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void mouseButtonCallback(GLFWwindow* w, int button, int action, int mods);

    GLFWwindow* window_ = nullptr;
    bool fullscreen_ = false;
    int windowedX_ = 100, windowedY_ = 100, windowedW_ = 1280, windowedH_ = 720;
    bool mouseAsTouch_ = false;
    RawInput pending_;     // keys pressed and clicks since the last read
    TouchTracker mouseFinger_; // the mouse as a finger
};

} // namespace rt
