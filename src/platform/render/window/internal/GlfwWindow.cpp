/*
 * Opens a GLFW window and turns its events into per-frame RawInput. openWith must succeed before
 * the other methods are used, since they work on the window it creates. GLFW's callbacks gather
 * key presses and clicks in pending_, or left-button touches in mouseFinger_, and
 * readKeysAndPointer polls, then hands over what was gathered and adds the state it reads
 * directly. The windowed position and size are kept aside so that leaving fullscreen can restore
 * them.
 */
#include "platform/render/window/internal/GlfwWindow.h"

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>

#include <algorithm>

#include "platform/render/gl/DriverScope.h"

namespace rt {

namespace {

// The latest error text GLFW reported, which openWith adds to its own message.
std::string lastGlfwError;

void onGlfwError(int, const char* description) { lastGlfwError = description ? description : "unknown GLFW error"; }

// The name a GLFW key code has in RawInput ("A", "7", "Escape", "Up", "F1", ...), "" for keys
// the game does not name.
std::string keyName(int key) {
    // GLFW numbers the letters in a row, so GLFW_KEY_C is 'A' + 2, "C".
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return std::string(1, char('A' + (key - GLFW_KEY_A)));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return std::string(1, char('0' + (key - GLFW_KEY_0)));
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) {
        // Appended rather than "F" + ...: GCC 12 warns wrongly of an overlapping copy there.
        std::string name = "F";
        name += std::to_string(1 + key - GLFW_KEY_F1);
        return name;
    }
    switch (key) {
    case GLFW_KEY_SPACE: return "Space";
    case GLFW_KEY_ESCAPE: return "Escape";
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: return "Enter";
    case GLFW_KEY_TAB: return "Tab";
    case GLFW_KEY_BACKSPACE: return "Backspace";
    case GLFW_KEY_UP: return "Up";
    case GLFW_KEY_DOWN: return "Down";
    case GLFW_KEY_LEFT: return "Left";
    case GLFW_KEY_RIGHT: return "Right";
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT: return "Shift";
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL: return "Control";
    default: return "";
    }
}

} // namespace

// The hints must come after glfwInit, which resets them, and before glfwCreateWindow, which reads
// them.
bool GlfwWindow::openWith(const WindowConfig& config, void (*contextHints)(), std::string& error) {
    DriverScope driverStartUp;
    // GLFW accepts an error callback before glfwInit, so the reason for a failed start is caught
    // too.
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit()) {
        error = "cannot open the display (" + lastGlfwError + ")";
        return false;
    }
    contextHints();
    glfwWindowHint(GLFW_VISIBLE, config.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);

    // A config of 100 by 5000 opens as 320 by 4320.
    int w = std::clamp(config.width, 320, 7680), h = std::clamp(config.height, 180, 4320);
    windowedW_ = w;
    windowedH_ = h;
    window_ = glfwCreateWindow(w, h, config.title.c_str(), nullptr, nullptr);
    if (!window_) {
        error = "cannot open an OpenGL 3.3 window (" + lastGlfwError + ")";
        // window_ is still null here, so the destructor returns early and does not terminate GLFW
        // a second time.
        glfwTerminate();
        return false;
    }
    // The context has to be current before setVsync below, as the swap interval belongs to the
    // current context.
    glfwMakeContextCurrent(window_);
    // The static callbacks find their object through this pointer, so the object must stay at its
    // address while the window lives.
    glfwSetWindowUserPointer(window_, this);
    glfwSetKeyCallback(window_, keyCallback);
    glfwSetMouseButtonCallback(window_, mouseButtonCallback);
    mouseAsTouch_ = config.mouseAsTouch;
    setVsync(config.vsync);
    if (config.fullscreen) setFullscreen(true);
    return true;
}

// glfwTerminate shuts down the whole library, which is why a process can hold only one such window
// at a time.
GlfwWindow::~GlfwWindow() {
    if (!window_) return;
    glfwDestroyWindow(window_);
    glfwTerminate();
}

void GlfwWindow::keyCallback(GLFWwindow* w, int key, int, int action, int) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    // Auto-repeat arrives as GLFW_REPEAT and is dropped, so a key held down counts as one press.
    if (!self || action != GLFW_PRESS) return;
    std::string name = keyName(key);
    if (!name.empty()) self->pending_.pressed.push_back(name);
}

void GlfwWindow::mouseButtonCallback(GLFWwindow* w, int button, int action, int) {
    auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    // The mouse is always finger 0, and its presses return before they could be recorded as
    // clicks.
    if (self->mouseAsTouch_) {
        if (action == GLFW_PRESS) self->mouseFinger_.begin(0, float(x), float(y));
        else if (action == GLFW_RELEASE) self->mouseFinger_.end(0, float(x), float(y));
        return;
    }
    if (action == GLFW_PRESS) self->pending_.clicks.push_back({float(x), float(y)});
}

bool GlfwWindow::shouldClose() const { return glfwWindowShouldClose(window_); }
void GlfwWindow::requestClose() { glfwSetWindowShouldClose(window_, GLFW_TRUE); }
void GlfwWindow::swapBuffers() { glfwSwapBuffers(window_); }
double GlfwWindow::seconds() const { return glfwGetTime(); }

void GlfwWindow::readKeysAndPointer(RawInput& in) {
    fitToPage();
    // The callbacks run inside this call, so pending_ must be taken after it for this frame's
    // events to be included.
    glfwPollEvents();
    in.pressed = std::move(pending_.pressed);
    in.clicks = std::move(pending_.clicks);
    // A moved-from vector has unspecified contents; the reset makes sure the next frame starts
    // empty.
    pending_ = RawInput{};

    static const int kHeldKeys[] = {GLFW_KEY_W, GLFW_KEY_A, GLFW_KEY_S, GLFW_KEY_D, GLFW_KEY_UP, GLFW_KEY_DOWN,
                                    GLFW_KEY_LEFT, GLFW_KEY_RIGHT, GLFW_KEY_SPACE, GLFW_KEY_LEFT_SHIFT};
    // Held keys are read as state, not from events. Names are only added to in.held, never
    // removed.
    for (int k : kHeldKeys)
        if (glfwGetKey(window_, k) == GLFW_PRESS) in.held.insert(keyName(k));

    double x = 0, y = 0;
    glfwGetCursorPos(window_, &x, &y);
    // Outside the window, pointerX and pointerY keep whatever the caller had in them.
    if (pointerInside()) {
        in.pointerX = float(x);
        in.pointerY = float(y);
    }
    in.pointerDown = glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
    if (mouseAsTouch_) {
        // Moves only while the button is down: after a release, a move would put the finger down
        // again. The position is used even outside the window, so a drag can pass its edge.
        if (in.pointerDown) mouseFinger_.move(0, float(x), float(y));
        in.touches = mouseFinger_.take();
        in.touchScreen = true;
    }
}

int GlfwWindow::framebufferWidth() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return w;
}

int GlfwWindow::framebufferHeight() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return h;
}

int GlfwWindow::width() const {
    int w = 0, h = 0;
    glfwGetWindowSize(window_, &w, &h);
    return w;
}

int GlfwWindow::height() const {
    int w = 0, h = 0;
    glfwGetWindowSize(window_, &w, &h);
    return h;
}

void GlfwWindow::setFullscreen(bool on) {
    // Entering twice would save the fullscreen size over the windowed one.
    if (on == fullscreen_) return;
    if (on) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        // Without a monitor or video mode the window stays as it is, and fullscreen_ stays false.
        if (!mode) return;
        glfwGetWindowPos(window_, &windowedX_, &windowedY_);
        glfwGetWindowSize(window_, &windowedW_, &windowedH_);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedW_, windowedH_, GLFW_DONT_CARE);
    }
    fullscreen_ = on;
}

// In fullscreen the size is only remembered, and setFullscreen(false) applies it: 1600 by 900 set
// there is the size the window returns to.
void GlfwWindow::setSize(int width, int height) {
    windowedW_ = std::clamp(width, 320, 7680);
    windowedH_ = std::clamp(height, 180, 4320);
    if (!fullscreen_) glfwSetWindowSize(window_, windowedW_, windowedH_);
}

void GlfwWindow::setVsync(bool on) { glfwSwapInterval(on ? 1 : 0); }

// ImGui's GLFW backend chains our key and mouse callbacks, installed before it.
void GlfwWindow::startImGui() { ImGui_ImplGlfw_InitForOpenGL(window_, true); }
void GlfwWindow::newImGuiFrame() { ImGui_ImplGlfw_NewFrame(); }
// Puts back the callbacks ImGui found when it started, so the window's own input goes on working;
// the GLFW window must still exist.
void GlfwWindow::stopImGui() { ImGui_ImplGlfw_Shutdown(); }

} // namespace rt
