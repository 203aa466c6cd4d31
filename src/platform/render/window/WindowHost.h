#pragma once
#include <memory>
#include <string>

#include "platform/render/window/Window.h"

namespace rt {

// The system a window opens on. Each executable picks one: the desktop's X11/Wayland display
// with an OpenGL 3.3 context (WindowHostDesktop.cpp), a browser page's canvas with WebGL2
// (WindowHostBrowser.cpp), or none(), whose windows show nothing and have no GL context (tests of
// what only needs the window's input and size). Only the first two know of GLFW.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    // Whether a window can be opened at all (the desktop: DISPLAY or WAYLAND_DISPLAY is set).
    virtual bool displayNamed() const = 0;
    // Opens the window and makes its context current. Returns nullptr and says why in `error`
    // when there is no display or no OpenGL context of the kind the renderer needs.
    virtual std::unique_ptr<Window> open(const WindowConfig& config, std::string& error) = 0;

    // Defined only in the build whose system they serve.
    static std::unique_ptr<WindowHost> desktop();
    static std::unique_ptr<WindowHost> browser();
    static std::unique_ptr<WindowHost> none();
};

} // namespace rt
