// A browser page: its canvas, the browser's Gamepad API, the page's touch events and OpenAL on
// Web Audio, the page's local storage for the saved progress.
#include "app/window/Backends.h"

#include "platform/render/audio/OpenAlOutput.h"
#include "platform/store/BrowserStorageArea.h"

namespace window {

Backends Backends::forThisSystem() {
    Backends b;
    b.windows = rt::WindowHost::browser();
    b.gamepad = rt::GamepadSource::browser();
    b.touchScreen = rt::TouchScreen::browser();
    b.store = rt::PlayerStore::browser();
    b.settingsStorage = std::make_unique<rt::BrowserStorageArea>();
    b.openAudio = rt::OpenAlOutput::openDevice;
    return b;
}

} // namespace window
