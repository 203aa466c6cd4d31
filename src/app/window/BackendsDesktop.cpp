// The desktop: GLFW's window and gamepads, no touch screen (`--touch` makes the mouse a finger).
#include "app/window/Backends.h"

namespace window {

Backends Backends::forThisSystem() {
    Backends b;
    b.windows = rt::WindowHost::desktop();
    b.gamepad = rt::GamepadSource::desktop();
    b.touchScreen = rt::TouchScreen::none();
    return b;
}

} // namespace window
