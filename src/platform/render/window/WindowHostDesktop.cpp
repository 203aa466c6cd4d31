// The desktop's display (X11 or Wayland) with an OpenGL 3.3 core context, through GLFW 3.3.
#include "platform/render/window/WindowHost.h"

#include <GLFW/glfw3.h>

#include <cstdlib>

#include "platform/render/gl/Gl.h"
#include "platform/render/window/internal/GlfwWindow.h"

namespace rt {

namespace {

void contextHints() {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
}

class DesktopWindow final : public GlfwWindow {
public:
    bool open(const WindowConfig& config, std::string& error) { return openWith(config, contextHints, error); }

    std::string rendererName() const override {
        const GLubyte* renderer = glGetString(GL_RENDERER);
        return renderer ? reinterpret_cast<const char*>(renderer) : "";
    }

    double drawSeconds(double frameStart, double) override {
        // Wait for the drawing to finish so the governor sees what the frame really cost, not
        // the wait for the display.
        glFinish();
        return glfwGetTime() - frameStart;
    }

protected:
    bool pointerInside() const override { return glfwGetWindowAttrib(handle(), GLFW_HOVERED) != 0; }
};

class DesktopHost final : public WindowHost {
public:
    bool displayNamed() const override {
        const char* x = std::getenv("DISPLAY");
        const char* w = std::getenv("WAYLAND_DISPLAY");
        return (x && *x) || (w && *w);
    }

    std::unique_ptr<Window> open(const WindowConfig& config, std::string& error) override {
        if (!displayNamed()) {
            error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
            return nullptr;
        }
        auto window = std::make_unique<DesktopWindow>();
        if (!window->open(config, error)) return nullptr;
        return window;
    }
};

} // namespace

std::unique_ptr<WindowHost> WindowHost::desktop() { return std::make_unique<DesktopHost>(); }

} // namespace rt
