/*
 * Checks the player's settings on their way from JSON text into a Settings, and writes them out
 * again under the same keys. load() asks a SettingsPlace for the text, parses it and hands it to
 * fromJson(), which starts from a default Settings and passes each field's default to a read
 * helper as the fallback. The first field that breaks its rule throws, so a file is taken whole or
 * not at all. load() turns such a throw, or a failed read, into a notice, and writes defaults over
 * the bad text only once that has been kept aside.
 */
#include "platform/render/window/Settings.h"

#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/render/window/QualityGovernor.h"
#include "platform/render/window/SettingsPlace.h"

namespace rt {

namespace {

constexpr int kMinWidth = 320, kMaxWidth = 7680, kMinHeight = 180, kMaxHeight = 4320;
constexpr float kMinSensitivity = 0.25f, kMaxSensitivity = 2.0f;

// The read helpers refuse a value through here, giving messages such as: "windowWidth" must be a
// whole number from 320 to 7680 (it is 100). It never returns, so a helper may go on as if the
// value were good.
[[noreturn]] void bad(const std::string& field, const std::string& what, const nlohmann::json& v) {
    throw std::runtime_error("\"" + field + "\" must be " + what + " (it is " + v.dump() + ")");
}

int readInt(const nlohmann::json& j, const char* field, int low, int high, int fallback) {
    if (!j.contains(field)) return fallback;
    const auto& v = j.at(field);
    std::string what = "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    // A number written with a fraction is refused even when it is whole: 1280.0 is not an integer
    // to the JSON library.
    if (!v.is_number_integer()) bad(field, what, v);
    // Taken wide and narrowed only after the range check; cut to an int first, 4294968576 would
    // pass as 1280.
    long long n = v.get<long long>();
    if (n < low || n > high) bad(field, what, v);
    return int(n);
}

float readFloat(const nlohmann::json& j, const char* field, float low, float high, float fallback) {
    if (!j.contains(field)) return fallback;
    const auto& v = j.at(field);
    std::ostringstream what;
    what << "a number from " << low << " to " << high;
    if (!v.is_number()) bad(field, what.str(), v);
    double d = v.get<double>();
    // Asked as "not inside" so that a NaN, for which both comparisons are false, is refused as
    // well.
    if (!(d >= low && d <= high)) bad(field, what.str(), v);
    return float(d);
}

// One of QualityGovernor's words.
std::string readQuality(const nlohmann::json& j, const char* field, const std::string& fallback) {
    if (!j.contains(field)) return fallback;
    const auto& v = j.at(field);
    // The type is tested first because get<std::string>() throws the library's own error on
    // anything but a string.
    if (!v.is_string() || !QualityGovernor::parse(v.get<std::string>())) bad(field, "\"auto\", \"high\" or \"low\"", v);
    return v.get<std::string>();
}

bool readBool(const nlohmann::json& j, const char* field, bool fallback) {
    if (!j.contains(field)) return fallback;
    const auto& v = j.at(field);
    if (!v.is_boolean()) bad(field, "true or false", v);
    return v.get<bool>();
}

// One of a few names, each standing for a value of E.
template <typename E, size_t N>
E readChoice(const nlohmann::json& j, const char* field, const E (&values)[N], E fallback) {
    if (!j.contains(field)) return fallback;
    const auto& v = j.at(field);
    std::string what = "one of";
    // Builds the list for the message from the same names that are accepted, for the steering: one
    // of "buttons", "tilt".
    for (size_t i = 0; i < N; ++i) what += std::string(i ? ", \"" : " \"") + Settings::name(values[i]) + "\"";
    if (!v.is_string()) bad(field, what, v);
    for (E e : values)
        if (v.get<std::string>() == Settings::name(e)) return e;
    bad(field, what, v);
}

// These tables are what readChoice() accepts. A new enumerator needs an entry here and a word in
// name(); otherwise toJson() writes a setting that does not come back as it was.
constexpr Settings::Steering kSteerings[] = {Settings::Steering::Buttons, Settings::Steering::Tilt};
constexpr Settings::View kViews[] = {Settings::View::Chase, Settings::View::Near, Settings::View::Cab};
constexpr float kMaxTiltNeutral = 90;

} // namespace

const char* Settings::name(Steering s) { return s == Steering::Tilt ? "tilt" : "buttons"; }

const char* Settings::name(View v) {
    switch (v) {
    case View::Chase: return "chase";
    case View::Near: return "near";
    case View::Cab: return "cab";
    }
    // Reached only by a value outside the enumerators; the word is still one that fromJson()
    // accepts.
    return "chase";
}

// Lists the fields by hand, so a new one must be added here or a change to it goes unseen. Floats
// are compared exactly.
bool Settings::operator==(const Settings& o) const {
    return windowWidth == o.windowWidth && windowHeight == o.windowHeight && fullscreen == o.fullscreen &&
           vsync == o.vsync && dynamicResolution == o.dynamicResolution && graphicsQuality == o.graphicsQuality && musicVolume == o.musicVolume &&
           musicOn == o.musicOn && effectsVolume == o.effectsVolume && engineVolume == o.engineVolume &&
           steeringSensitivity == o.steeringSensitivity && steering == o.steering && tiltNeutral == o.tiltNeutral &&
           view == o.view;
}

// The keys must match those in fromJson(), which ignores a key it does not know; note that view is
// kept as "camera".
nlohmann::json Settings::toJson() const {
    return {{"windowWidth", windowWidth},
            {"windowHeight", windowHeight},
            {"fullscreen", fullscreen},
            {"vsync", vsync},
            {"dynamicResolution", dynamicResolution},
            {"graphicsQuality", graphicsQuality},
            {"musicVolume", musicVolume},
            {"musicOn", musicOn},
            {"effectsVolume", effectsVolume},
            {"engineVolume", engineVolume},
            {"steeringSensitivity", steeringSensitivity},
            {"steering", name(steering)},
            {"tiltNeutral", tiltNeutral},
            {"camera", name(view)}};
}

Settings Settings::fromJson(const nlohmann::json& j) {
    // Without this check an array or a bare number would pass as a file with no fields, since
    // contains() is false on anything but an object.
    if (!j.is_object()) throw std::runtime_error("the file does not hold a JSON object");
    Settings s;
    s.windowWidth = readInt(j, "windowWidth", kMinWidth, kMaxWidth, s.windowWidth);
    s.windowHeight = readInt(j, "windowHeight", kMinHeight, kMaxHeight, s.windowHeight);
    s.fullscreen = readBool(j, "fullscreen", s.fullscreen);
    s.vsync = readBool(j, "vsync", s.vsync);
    s.dynamicResolution = readBool(j, "dynamicResolution", s.dynamicResolution);
    s.graphicsQuality = readQuality(j, "graphicsQuality", s.graphicsQuality);
    // Files written before the sound had its three volumes hold one for all of it.
    const float all = readFloat(j, "volume", 0, 1, s.musicVolume);
    // With "volume" 0.5 and "engineVolume" 0.2, music and effects get 0.5 and the engine 0.2. With
    // no volume named, all three get the default of musicVolume.
    s.musicVolume = readFloat(j, "musicVolume", 0, 1, all);
    s.musicOn = readBool(j, "musicOn", s.musicOn);
    s.effectsVolume = readFloat(j, "effectsVolume", 0, 1, all);
    s.engineVolume = readFloat(j, "engineVolume", 0, 1, all);
    s.steeringSensitivity = readFloat(j, "steeringSensitivity", kMinSensitivity, kMaxSensitivity, s.steeringSensitivity);
    s.steering = readChoice(j, "steering", kSteerings, s.steering);
    s.tiltNeutral = readFloat(j, "tiltNeutral", -kMaxTiltNeutral, kMaxTiltNeutral, s.tiltNeutral);
    s.view = readChoice(j, "camera", kViews, s.view);
    return s;
}

Settings Settings::load(const std::string& dir, std::string& notice) {
    auto place = SettingsPlace::folder(dir);
    return load(*place, notice);
}

bool Settings::save(const std::string& dir, std::string& error) const {
    auto place = SettingsPlace::folder(dir);
    return save(*place, error);
}

Settings Settings::load(SettingsPlace& place, std::string& notice) {
    notice.clear();
    std::string problem;
    Settings s;
    std::optional<std::string> text;
    try {
        text = place.read();
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // Nothing kept is no problem: the defaults go back without a notice and nothing is written.
    if (problem.empty() && !text) return {};
    if (problem.empty()) {
        // The false makes the parser return a discarded value instead of throwing; an empty file
        // ends up there too.
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded()) problem = "it is not valid JSON";
        else {
            try {
                s = fromJson(j);
            } catch (const std::exception& e) {
                problem = e.what();
            }
        }
    }
    if (problem.empty()) return s;

    std::string aside, error;
    bool keptAside = false;
    try {
        aside = place.keepAside();
        keptAside = true;
    } catch (const std::exception& e) {
        // From here on aside holds either the name the text was kept under or the reason it was
        // not, and keptAside tells which.
        aside = e.what();
    }
    Settings defaults;
    // Unusable settings that could not be kept aside are not written over either.
    bool saved = keptAside && defaults.save(place, error);
    // Reads, for example: settings file settings.json is not usable: it is not valid JSON; kept it
    // as settings.json.bad, using the default settings. The ending "for this run" means the
    // defaults were not stored.
    notice = place.where() + " is not usable: " + problem + "; " + (keptAside ? "kept it as " + aside + ", " : aside + ", ") +
             (saved ? "using the default settings" : "using the default settings for this run");
    return defaults;
}

// toJson() and dump() run inside the try, so their failures come back as false too; error is left
// untouched on success.
bool Settings::save(SettingsPlace& place, std::string& error) const {
    try {
        place.write(toJson().dump(2) + "\n");
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

} // namespace rt
