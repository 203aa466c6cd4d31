#pragma once
#include <memory>

#include "platform/render/window/GamepadSource.h"
#include "platform/render/window/TouchScreen.h"
#include "platform/render/window/WindowHost.h"

namespace window {

// The systems under the window game, chosen once for the build: the desktop's
// (BackendsDesktop.cpp) or a browser page's (BackendsBrowser.cpp). Nothing else in the game
// names a system.
struct Backends {
    std::unique_ptr<rt::WindowHost> windows;
    std::unique_ptr<rt::GamepadSource> gamepad;
    std::unique_ptr<rt::TouchScreen> touchScreen;

    static Backends forThisSystem();
};

} // namespace window
