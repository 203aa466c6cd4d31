#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/window/Fwd.h"

namespace rt {

// What a player sets about the window game, kept as settings.json in the player's data folder
// beside the saved progress (in a page, in the browser's storage: SettingsPlace).
class Settings {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr const char* kBadSuffix = ".bad";

    // How the player steers on a touch screen: the on-screen buttons, or tilting the phone
    // like a wheel (where the device tells its orientation).
    enum class Steering { Buttons, Tilt };
    // The driving view: behind and above the bus (the chase camera's own), closer behind it, or
    // the driver's seat.
    enum class View { Chase, Near, Cab };

    // Display.
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool dynamicResolution = true;    // draw the 3D scene smaller while frames are slow
    std::string graphicsQuality = "auto"; // "auto", "high" or "low" (QualityGovernor)
    // Sound: each 0 silent .. 1 full. The music is also switched on and off as a whole (the main
    // menu's Music On/Off); switched off it is silent whatever its volume, which it keeps.
    float musicVolume = 0.8f;
    bool musicOn = true;
    float effectsVolume = 0.8f;       // horn, voices, hits, ambience: every sound but music and engine
    float engineVolume = 0.8f;        // the bus's engine note
    // Controls.
    float steeringSensitivity = 1.0f; // times the steering keys and stick (0.25 .. 2)
    Steering steering = Steering::Buttons;
    float tiltNeutral = 0;            // degrees: the phone's tilt that steers straight on
    View view = View::Chase;

    // The music as heard: its volume while switched on, 0 while off.
    float musicHeard() const { return musicOn ? musicVolume : 0.0f; }

    bool operator==(const Settings& o) const;

    nlohmann::json toJson() const;
    // Throws std::runtime_error naming the field and what is wrong with it. Missing fields keep
    // their defaults; unknown fields are ignored (a newer version may have written them). A file
    // of an older version with one "volume" for everything gives it to music, effects and engine
    // alike, unless the file names their own.
    static Settings fromJson(const nlohmann::json& j);

    // Reads the settings kept in `place`. Nothing kept gives the defaults quietly. Settings that
    // cannot be read give the defaults too, are kept aside (settings.json.bad) and replaced by
    // fresh ones, and `notice` gets one line naming where they were and what is wrong.
    static Settings load(SettingsPlace& place, std::string& notice);
    // The settings file in the folder `dir` (SettingsPlace::folder).
    static Settings load(const std::string& dir, std::string& notice);
    // Keeps the settings in `place`, replacing the old ones in one step. Returns false with the
    // reason in `error`.
    bool save(SettingsPlace& place, std::string& error) const;
    bool save(const std::string& dir, std::string& error) const;

    static const char* name(Steering s);
    static const char* name(View v);
};

} // namespace rt
