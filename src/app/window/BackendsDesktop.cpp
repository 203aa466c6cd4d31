// The desktop: GLFW's window and gamepads, no touch screen (`--touch` makes the mouse a finger),
// OpenAL Soft's default sound device, the SQLite file of saved progress and settings.json beside
// it; no tilt sensor.
#include "app/window/Backends.h"

#include "platform/render/audio/OpenAlOutput.h"

namespace window {

Backends Backends::forThisSystem() {
    Backends b;
    b.windows = rt::WindowHost::desktop();
    b.gamepad = rt::GamepadSource::desktop();
    b.touchScreen = rt::TouchScreen::none();
    b.store = rt::PlayerStore::desktop();
    b.tilt = rt::TiltSensor::none();
    b.settingsPlace = rt::SettingsPlace::folder;
    b.openAudio = rt::OpenAlOutput::openDevice;
    return b;
}

} // namespace window
