#pragma once
#include <memory>
#include <string>

#include "platform/render/audio/AudioOutput.h"
#include "platform/render/window/GamepadSource.h"
#include "platform/render/window/SettingsPlace.h"
#include "platform/render/window/TiltSensor.h"
#include "platform/render/window/TouchScreen.h"
#include "platform/render/window/WindowHost.h"
#include "platform/store/PlayerStore.h"

namespace window {

// The systems under the window game, chosen once for the build: the desktop's
// (BackendsDesktop.cpp) or a browser page's (BackendsBrowser.cpp). Nothing else in the game
// names a system.
struct Backends {
    std::unique_ptr<rt::WindowHost> windows;
    std::unique_ptr<rt::GamepadSource> gamepad;
    std::unique_ptr<rt::TouchScreen> touchScreen;
    std::unique_ptr<rt::PlayerStore> store;
    std::unique_ptr<rt::TiltSensor> tilt;
    // Where the player's settings for the data folder `dir` are kept.
    std::unique_ptr<rt::SettingsPlace> (*settingsPlace)(const std::string& dir) = nullptr;
    // The window's size, full screen and vertical sync are the player's to set (a desktop's
    // window; a page's canvas follows the page).
    bool ownWindow = true;
    // The sound device, with the clips under `assetsDir`; `notice` says when it plays silently.
    std::unique_ptr<rt::AudioOutput> (*openAudio)(const std::string& assetsDir, std::string& notice) = nullptr;

    static Backends forThisSystem();
};

} // namespace window
