#pragma once
#include <string>

struct GLFWwindow;

namespace rt {

// What the window needs from the system it runs on, beyond GLFW's common API: the desktop's
// X11/Wayland display with an OpenGL 3.3 context (WindowHostDesktop.cpp), or a browser page's
// canvas with WebGL2 (WindowHostBrowser.cpp).
class WindowHost {
public:
    // Whether a window can be opened at all (the desktop: DISPLAY or WAYLAND_DISPLAY is set).
    static bool displayNamed();
    // The window hints for the GL context, set before the window is created.
    static void contextHints();
    // Whether the pointer is over the window.
    static bool pointerInside(GLFWwindow* window);
    // Once per frame before the events are read: the browser's canvas follows the page's size
    // and pixel ratio; a desktop window keeps the size the player gave it.
    static void fitToPage(GLFWwindow* window);
    // The graphics driver's name, for spotting a software rasteriser (GL_RENDERER on the
    // desktop; a browser hides it behind WEBGL_debug_renderer_info). Needs a current context.
    static std::string rendererName();
    // How long the frame begun at `frameStart` (glfwGetTime) kept the graphics busy, read after
    // its drawing calls and before the buffers swap; `sincePrevious` is the time since the
    // previous frame began. The desktop waits for the driver to finish; a browser cannot wait
    // (glFinish returns at once there) and judges by how often frames come.
    static double drawSeconds(double frameStart, double sincePrevious);
};

} // namespace rt
