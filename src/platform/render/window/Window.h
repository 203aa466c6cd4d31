#pragma once
#include <memory>
#include <string>

#include "platform/render/window/RawInput.h"
#include "platform/render/window/TouchTracker.h"

struct GLFWwindow;

namespace rt {

struct WindowConfig {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool visible = true;
    // The mouse's left button is one finger on a touch screen (its clicks come as touches,
    // not as clicks), and RawInput says there is a touch screen: the touch controls show.
    bool mouseAsTouch = false;
    std::string title = "Bus Game";
};

// The window (GLFW) with its GL context, and the input it receives: a desktop window with OpenGL
// 3.3 core, or a browser page's canvas with WebGL2 (WindowHost has the differences). One window
// per process.
class Window {
public:
    // Whether the environment names a display at all (DISPLAY or WAYLAND_DISPLAY).
    static bool displayNamed();

    // Opens the window and makes its context current. Returns nullptr and says why in `error`
    // when there is no display or no OpenGL 3.3 context.
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    GLFWwindow* handle() const { return window_; }
    bool shouldClose() const;
    void requestClose();
    void swapBuffers();
    // Processes window events and reads the gamepad; the result is what happened since the
    // last call.
    RawInput pollInput();

    int framebufferWidth() const;
    int framebufferHeight() const;
    int width() const;  // window coordinates (the pointer's)
    int height() const;

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void setSize(int width, int height);
    void setVsync(bool on);
    // Seconds since the window opened, for measuring frames.
    double seconds() const;

private:
    Window() = default;
    static void keyCallback(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void mouseButtonCallback(GLFWwindow* w, int button, int action, int mods);

    GLFWwindow* window_ = nullptr;
    bool fullscreen_ = false;
    int windowedX_ = 100, windowedY_ = 100, windowedW_ = 1280, windowedH_ = 720;
    RawInput pending_;
    TouchTracker touches_;    // the mouse-as-finger's or the device's touch screen's fingers
    bool mouseAsTouch_ = false;
    std::set<std::string> previousPad_;
};

} // namespace rt
