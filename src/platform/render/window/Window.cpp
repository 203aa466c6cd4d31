/*
 * Opens the GLFW window and gathers its input into one RawInput per frame. Key and mouse callbacks
 * run while events are polled and add to the pending input or the touch tracker; pollInput then
 * takes both and adds what it reads directly: held keys, pointer and gamepad. The windowed
 * position and size are kept apart from the fullscreen state, so leaving fullscreen can restore
 * them.
 */
#include "platform/render/window/Window.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

#include "platform/render/gl/DriverScope.h"
#include "platform/render/window/GamepadSource.h"
#include "platform/render/window/KeyNames.h"
#include "platform/render/window/TouchScreen.h"
#include "platform/render/window/WindowHost.h"

namespace rt {

namespace {

// Filled by the error callback, so that open can add GLFW's own reason to its message.
std::string lastGlfwError;

void onGlfwError(int, const char* description) { lastGlfwError = description ? description : "unknown GLFW error"; }

constexpr float kStickDeadZone = 0.15f;

float deadZone(float v) {
    if (std::fabs(v) < kStickDeadZone) return 0;
    return (v - std::copysign(kStickDeadZone, v)) / (1 - kStickDeadZone);
}

} // namespace

bool Window::displayNamed() { return WindowHost::displayNamed(); }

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
    WindowHost::contextHints();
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
    // The static callbacks find their Window through this pointer, and the touch screen keeps the
    // address of touches_, so the object must stay at one address.
    glfwSetWindowUserPointer(win->window_, win.get());
    glfwSetKeyCallback(win->window_, keyCallback);
    glfwSetMouseButtonCallback(win->window_, mouseButtonCallback);
    win->mouseAsTouch_ = config.mouseAsTouch;
    TouchScreen::listen(win->touches_);
    // The swap interval belongs to the current context, so this has to follow
    // glfwMakeContextCurrent.
    win->setVsync(config.vsync);
    if (config.fullscreen) win->setFullscreen(true);
    return win;
}

// Terminating shuts GLFW down for the whole process, which is why only one window can exist at a
// time.
Window::~Window() {
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
}

void Window::keyCallback(GLFWwindow* w, int key, int, int action, int) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    // Key repeats are dropped too, so holding a key down gives a single press.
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
        // The mouse is always finger 0, the same id pollInput uses when it moves it.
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
    WindowHost::fitToPage(window_);
    glfwPollEvents();
    // Taken after the events, so this frame gets the presses and clicks just delivered; the reset
    // then gives the next frame an empty start.
    RawInput in = std::move(pending_);
    pending_ = RawInput{};

    static const int kHeldKeys[] = {GLFW_KEY_W, GLFW_KEY_A, GLFW_KEY_S, GLFW_KEY_D, GLFW_KEY_UP, GLFW_KEY_DOWN,
                                    GLFW_KEY_LEFT, GLFW_KEY_RIGHT, GLFW_KEY_SPACE, GLFW_KEY_LEFT_SHIFT};
    for (int k : kHeldKeys)
        if (glfwGetKey(window_, k) == GLFW_PRESS) in.held.insert(KeyNames::fromGlfw(k));

    double x = 0, y = 0;
    glfwGetCursorPos(window_, &x, &y);
    // Off the window, the pointer position keeps RawInput's default values.
    if (WindowHost::pointerInside(window_)) {
        in.pointerX = float(x);
        in.pointerY = float(y);
    }
    in.pointerDown = glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
    // No cursor callback is set, so dragging is picked up here, before take hands over the frame's
    // touches.
    if (mouseAsTouch_ && in.pointerDown) touches_.move(0, float(x), float(y));
    in.touches = touches_.take();
    in.touchScreen = mouseAsTouch_ || TouchScreen::present();

    // Stays empty without a gamepad, which also clears previousPad_: a button already held when
    // the pad returns counts as newly pressed.
    std::set<std::string> padHeld;
    if (GamepadState pad; GamepadSource::read(pad)) {
        in.gamepad = true;
        in.leftStickX = deadZone(pad.leftStickX);
        in.leftStickY = deadZone(pad.leftStickY);
        in.leftTrigger = pad.leftTrigger;
        in.rightTrigger = pad.rightTrigger;
        padHeld = std::move(pad.held);
    }
    // A button is pressed only in the first frame it is held, found by comparing with the previous
    // call.
    for (const std::string& b : padHeld)
        if (!previousPad_.count(b)) in.gamepadPressed.push_back(b);
    in.gamepadHeld = padHeld;
    previousPad_ = std::move(padHeld);
    return in;
}

// Counted in pixels, whereas width and height use window coordinates; on a high-density display a
// window 1280 wide may have 2560 pixels.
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
        // Without a monitor mode the window stays as it is, and fullscreen_ keeps saying so.
        if (!mode) return;
        // Read before the switch, while GLFW still reports the windowed place and size.
        glfwGetWindowPos(window_, &windowedX_, &windowedY_);
        glfwGetWindowSize(window_, &windowedW_, &windowedH_);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedW_, windowedH_, GLFW_DONT_CARE);
    }
    fullscreen_ = on;
}

// In fullscreen the size is only remembered, and takes effect on return to a window.
void Window::setSize(int width, int height) {
    windowedW_ = std::clamp(width, 320, 7680);
    windowedH_ = std::clamp(height, 180, 4320);
    if (!fullscreen_) glfwSetWindowSize(window_, windowedW_, windowedH_);
}

// An interval of 1 makes each buffer swap wait for a display refresh; 0 swaps at once.
void Window::setVsync(bool on) { glfwSwapInterval(on ? 1 : 0); }

} // namespace rt
