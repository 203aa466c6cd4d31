#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

// What a player sets about the window game, kept as settings.json in the player's data folder
// beside the saved progress.
class Settings {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr const char* kBadSuffix = ".bad";

    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool dynamicResolution = true;    // draw the 3D scene smaller while frames are slow
    float volume = 0.8f;              // 0 silent .. 1 full
    float steeringSensitivity = 1.0f; // times the steering keys and stick (0.25 .. 2)
    std::string graphicsQuality = "auto"; // "auto", "high" or "low" (QualityGovernor)

    bool operator==(const Settings& o) const;

    nlohmann::json toJson() const;
    // Throws std::runtime_error naming the field and what is wrong with it. Missing fields keep
    // their defaults; unknown fields are ignored (a newer version may have written them).
    static Settings fromJson(const nlohmann::json& j);

    // Reads `dir`/settings.json. A missing file gives the defaults quietly. A file that cannot
    // be read as settings gives the defaults too, is kept aside as settings.json.bad and
    // replaced by a fresh one, and `notice` gets one line saying so.
    static Settings load(const std::string& dir, std::string& notice);
    // Writes `dir`/settings.json (making the folder), replacing the old file in one step.
    // Returns false with the reason in `error`.
    bool save(const std::string& dir, std::string& error) const;
};

} // namespace rt
