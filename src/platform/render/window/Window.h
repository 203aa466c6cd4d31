#pragma once
#include <string>

#include "platform/render/window/RawInput.h"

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

// The game's window with its GL context current, and the keyboard and mouse that reach it.
// A WindowHost opens it: GLFW on a desktop's display or on a browser page's canvas, or a window
// of nothing for tests. One window per process.
class Window {
public:
    virtual ~Window() = default;

    virtual bool shouldClose() const = 0;
    virtual void requestClose() = 0;
    virtual void swapBuffers() = 0;
    // Processes the window's events. What the keyboard and the mouse did since the last call goes
    // into `in` (held and pressed keys, the pointer, clicks); a mouse that is a finger
    // (WindowConfig::mouseAsTouch) comes as `in.touches` instead and sets `in.touchScreen`.
    virtual void readKeysAndPointer(RawInput& in) = 0;

    virtual int framebufferWidth() const = 0;
    virtual int framebufferHeight() const = 0;
    virtual int width() const = 0;  // window coordinates (the pointer's)
    virtual int height() const = 0;
    // Window coordinates per CSS pixel: a page's device pixel ratio (2 or 3 on a phone); 1 on
    // the desktop. The touch sizes (44 CSS px a button) are measured in CSS pixels.
    virtual float pixelRatio() const { return 1; }

    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual void setSize(int width, int height) = 0;
    virtual void setVsync(bool on) = 0;
    // Seconds since the window opened, for measuring frames.
    virtual double seconds() const = 0;

    // The graphics driver's name, for spotting a software rasteriser (GL_RENDERER on the
    // desktop; a browser hides it behind WEBGL_debug_renderer_info).
    virtual std::string rendererName() const = 0;
    // How long the frame begun at `frameStart` (seconds()) kept the graphics busy, read after
    // its drawing calls and before the buffers swap; `sincePrevious` is the time since the
    // previous frame began. The desktop waits for the driver to finish; a browser cannot wait
    // (glFinish returns at once there) and judges by how often frames come.
    virtual double drawSeconds(double frameStart, double sincePrevious) = 0;

    // Dear ImGui's platform side on this window (its pointer, keys and display size), as its
    // backends split it: started once the ImGui context exists, told of every new frame before
    // ImGui's own, stopped before the context goes (ImGuiLayer calls these).
    virtual void startImGui() = 0;
    virtual void newImGuiFrame() = 0;
    virtual void stopImGui() = 0;
};

} // namespace rt
