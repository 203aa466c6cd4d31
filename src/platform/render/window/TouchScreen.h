#pragma once

namespace rt {

class TouchTracker;

// The device's own touch screen, where there is one the game can hear: in the browser the
// page's canvas and its touch events (TouchScreenBrowser.cpp); on the desktop none
// (TouchScreenDesktop.cpp: GLFW has no touch events, `busgame --touch` makes the mouse a finger
// instead). CMake picks the source for the build.
class TouchScreen {
public:
    // Starts feeding the screen's finger events into `tracker` (which must outlive the game's
    // window) in window coordinates. Returns whether the device has a touch screen.
    static bool listen(TouchTracker& tracker);
    // True once the device has shown it has a touch screen (a first touch counts too).
    static bool present();
};

} // namespace rt
