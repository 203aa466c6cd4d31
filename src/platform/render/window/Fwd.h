#pragma once
// The classes of the window library that other headers name without needing their definitions.

namespace rt {

class GamepadSource;
class Settings;
class SettingsPlace;
class TiltSensor;
class TouchScreen;
class TouchTracker;
class Window;

} // namespace rt
