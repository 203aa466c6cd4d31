#pragma once
#include <memory>

#include "platform/render/window/Fwd.h"

namespace rt {

// The device's own touch screen, where there is one the game can hear: in the browser the
// page's canvas and its touch events (TouchScreenBrowser.cpp). The desktop has none that GLFW
// tells of (none(); `busgame --touch` makes the mouse a finger instead, in the window).
class TouchScreen {
public:
    virtual ~TouchScreen() = default;
    // Starts feeding the screen's finger events into `tracker` (which must outlive this screen)
    // in window coordinates.
    virtual void listen(TouchTracker& tracker) = 0;
    // True once the device has shown it has a touch screen (a first touch counts too).
    virtual bool present() const = 0;

    // Defined only in the browser build; none() is a device without a touch screen.
    static std::unique_ptr<TouchScreen> browser();
    static std::unique_ptr<TouchScreen> none();
};

} // namespace rt
