// A browser page: its canvas, the browser's Gamepad API, the page's touch events and OpenAL on
// Web Audio, the page's local storage for the saved progress and the settings, the device's
// orientation for steering by tilt.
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
    b.tilt = rt::TiltSensor::browser();
    b.settingsPlace = [](const std::string& dir) {
        return rt::SettingsPlace::storage(std::make_shared<rt::BrowserStorageArea>(), dir);
    };
    b.openAudio = rt::OpenAlOutput::openDevice;
    b.ownWindow = false;
    return b;
}

} // namespace window
