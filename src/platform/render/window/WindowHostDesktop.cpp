#include "platform/render/window/WindowHost.h"

#include <GLFW/glfw3.h>

#include <cstdlib>

#include "platform/render/gl/Gl.h"

namespace rt {

bool WindowHost::displayNamed() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void WindowHost::contextHints() {
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
}

bool WindowHost::pointerInside(GLFWwindow* window) { return glfwGetWindowAttrib(window, GLFW_HOVERED) != 0; }

void WindowHost::fitToPage(GLFWwindow*) {}

std::string WindowHost::rendererName() {
    const GLubyte* renderer = glGetString(GL_RENDERER);
    return renderer ? reinterpret_cast<const char*>(renderer) : "";
}

double WindowHost::drawSeconds(double frameStart, double) {
    // Wait for the drawing to finish so the governor sees what the frame really cost, not the
    // wait for the display.
    glFinish();
    return glfwGetTime() - frameStart;
}

} // namespace rt
