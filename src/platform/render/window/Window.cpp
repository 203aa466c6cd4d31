#include "platform/render/window/Window.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/gl/DriverScope.h"
#include "platform/render/window/KeyNames.h"
#include "platform/render/window/TouchScreen.h"

namespace rt {

namespace {

std::string lastGlfwError;

void onGlfwError(int, const char* description) { lastGlfwError = description ? description : "unknown GLFW error"; }

constexpr float kStickDeadZone = 0.15f;

float deadZone(float v) {
    if (std::fabs(v) < kStickDeadZone) return 0;
    return (v - std::copysign(kStickDeadZone, v)) / (1 - kStickDeadZone);
}

} // namespace

bool Window::displayNamed() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
    if (!displayNamed()) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    DriverScope driverStartUp;
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit()) {
        error = "cannot open the display (" + lastGlfwError + ")";
        return nullptr;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, config.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);

    std::unique_ptr<Window> win(new Window());
    int w = std::clamp(config.width, 320, 7680), h = std::clamp(config.height, 180, 4320);
    win->windowedW_ = w;
    win->windowedH_ = h;
    win->window_ = glfwCreateWindow(w, h, config.title.c_str(), nullptr, nullptr);
    if (!win->window_) {
        error = "cannot open an OpenGL 3.3 window (" + lastGlfwError + ")";
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(win->window_);
    glfwSetWindowUserPointer(win->window_, win.get());
    glfwSetKeyCallback(win->window_, keyCallback);
    glfwSetMouseButtonCallback(win->window_, mouseButtonCallback);
    win->mouseAsTouch_ = config.mouseAsTouch;
    TouchScreen::listen(win->touches_);
    win->setVsync(config.vsync);
    if (config.fullscreen) win->setFullscreen(true);
    return win;
}

Window::~Window() {
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
}

void Window::keyCallback(GLFWwindow* w, int key, int, int action, int) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    if (!self || action != GLFW_PRESS) return;
    std::string name = KeyNames::fromGlfw(key);
    if (!name.empty()) self->pending_.pressed.push_back(name);
}

void Window::mouseButtonCallback(GLFWwindow* w, int button, int action, int) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    if (self->mouseAsTouch_) {
        if (action == GLFW_PRESS) self->touches_.begin(0, float(x), float(y));
        else if (action == GLFW_RELEASE) self->touches_.end(0, float(x), float(y));
        return;
    }
    if (action == GLFW_PRESS) self->pending_.clicks.push_back({float(x), float(y)});
}

bool Window::shouldClose() const { return glfwWindowShouldClose(window_); }
void Window::requestClose() { glfwSetWindowShouldClose(window_, GLFW_TRUE); }
void Window::swapBuffers() { glfwSwapBuffers(window_); }
double Window::seconds() const { return glfwGetTime(); }

RawInput Window::pollInput() {
    glfwPollEvents();
    RawInput in = std::move(pending_);
    pending_ = RawInput{};

    static const int kHeldKeys[] = {GLFW_KEY_W, GLFW_KEY_A, GLFW_KEY_S, GLFW_KEY_D, GLFW_KEY_UP, GLFW_KEY_DOWN,
                                    GLFW_KEY_LEFT, GLFW_KEY_RIGHT, GLFW_KEY_SPACE, GLFW_KEY_LEFT_SHIFT};
    for (int k : kHeldKeys)
        if (glfwGetKey(window_, k) == GLFW_PRESS) in.held.insert(KeyNames::fromGlfw(k));

    double x = 0, y = 0;
    glfwGetCursorPos(window_, &x, &y);
    if (glfwGetWindowAttrib(window_, GLFW_HOVERED)) {
        in.pointerX = float(x);
        in.pointerY = float(y);
    }
    in.pointerDown = glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
    if (mouseAsTouch_ && in.pointerDown) touches_.move(0, float(x), float(y));
    in.touches = touches_.take();
    in.touchScreen = mouseAsTouch_ || TouchScreen::present();

    std::set<std::string> padHeld;
    for (int j = GLFW_JOYSTICK_1; j <= GLFW_JOYSTICK_LAST; ++j) {
        GLFWgamepadstate state;
        if (!glfwJoystickIsGamepad(j) || !glfwGetGamepadState(j, &state)) continue;
        in.gamepad = true;
        in.leftStickX = deadZone(state.axes[GLFW_GAMEPAD_AXIS_LEFT_X]);
        in.leftStickY = deadZone(state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]);
        // Triggers rest at -1 and are fully pressed at +1.
        in.leftTrigger = std::clamp((state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] + 1) / 2, 0.0f, 1.0f);
        in.rightTrigger = std::clamp((state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] + 1) / 2, 0.0f, 1.0f);
        for (int b = 0; b <= GLFW_GAMEPAD_BUTTON_LAST; ++b)
            if (state.buttons[b] == GLFW_PRESS) {
                std::string name = KeyNames::gamepadButton(b);
                if (!name.empty()) padHeld.insert(name);
            }
        break; // the first gamepad only
    }
    for (const std::string& b : padHeld)
        if (!previousPad_.count(b)) in.gamepadPressed.push_back(b);
    in.gamepadHeld = padHeld;
    previousPad_ = std::move(padHeld);
    return in;
}

int Window::framebufferWidth() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return w;
}

int Window::framebufferHeight() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return h;
}

int Window::width() const {
    int w = 0, h = 0;
    glfwGetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    glfwGetWindowSize(window_, &w, &h);
    return h;
}

void Window::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (on) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!mode) return;
        glfwGetWindowPos(window_, &windowedX_, &windowedY_);
        glfwGetWindowSize(window_, &windowedW_, &windowedH_);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedW_, windowedH_, GLFW_DONT_CARE);
    }
    fullscreen_ = on;
}

void Window::setSize(int width, int height) {
    windowedW_ = std::clamp(width, 320, 7680);
    windowedH_ = std::clamp(height, 180, 4320);
    if (!fullscreen_) glfwSetWindowSize(window_, windowedW_, windowedH_);
}

void Window::setVsync(bool on) { glfwSwapInterval(on ? 1 : 0); }

} // namespace rt
