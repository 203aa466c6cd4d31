// A browser page: its canvas, the browser's Gamepad API and the page's touch events.
#include "app/window/Backends.h"

namespace window {

Backends Backends::forThisSystem() {
    Backends b;
    b.windows = rt::WindowHost::browser();
    b.gamepad = rt::GamepadSource::browser();
    b.touchScreen = rt::TouchScreen::browser();
    return b;
}

} // namespace window
