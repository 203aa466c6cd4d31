#include "platform/render/window/Settings.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/WholeFile.h"
#include "platform/render/window/QualityGovernor.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

constexpr int kMinWidth = 320, kMaxWidth = 7680, kMinHeight = 180, kMaxHeight = 4320;
constexpr float kMinSensitivity = 0.25f, kMaxSensitivity = 2.0f;

[[noreturn]] void bad(const std::string& field, const std::string& what, const nlohmann::json& v) {
    throw std::runtime_error("\"" + field + "\" must be " + what + " (it is " + v.dump() + ")");
}

int readInt(const nlohmann::json& j, const char* field, int low, int high, int fallback) {
    if (!j.contains(field)) return fallback;
    const auto& v = j.at(field);
    std::string what = "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    if (!v.is_number_integer()) bad(field, what, v);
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
    if (!(d >= low && d <= high)) bad(field, what.str(), v);
    return float(d);
}

// One of QualityGovernor's words.
std::string readQuality(const nlohmann::json& j, const char* field, const std::string& fallback) {
    if (!j.contains(field)) return fallback;
    const auto& v = j.at(field);
    if (!v.is_string() || !QualityGovernor::parse(v.get<std::string>())) bad(field, "\"auto\", \"high\" or \"low\"", v);
    return v.get<std::string>();
}

bool readBool(const nlohmann::json& j, const char* field, bool fallback) {
    if (!j.contains(field)) return fallback;
    const auto& v = j.at(field);
    if (!v.is_boolean()) bad(field, "true or false", v);
    return v.get<bool>();
}

} // namespace

bool Settings::operator==(const Settings& o) const {
    return windowWidth == o.windowWidth && windowHeight == o.windowHeight && fullscreen == o.fullscreen &&
           vsync == o.vsync && dynamicResolution == o.dynamicResolution && volume == o.volume && steeringSensitivity == o.steeringSensitivity &&
           graphicsQuality == o.graphicsQuality;
}

nlohmann::json Settings::toJson() const {
    return {{"windowWidth", windowWidth},
            {"windowHeight", windowHeight},
            {"fullscreen", fullscreen},
            {"vsync", vsync},
            {"dynamicResolution", dynamicResolution},
            {"volume", volume},
            {"steeringSensitivity", steeringSensitivity},
            {"graphicsQuality", graphicsQuality}};
}

Settings Settings::fromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw std::runtime_error("the file does not hold a JSON object");
    Settings s;
    s.windowWidth = readInt(j, "windowWidth", kMinWidth, kMaxWidth, s.windowWidth);
    s.windowHeight = readInt(j, "windowHeight", kMinHeight, kMaxHeight, s.windowHeight);
    s.fullscreen = readBool(j, "fullscreen", s.fullscreen);
    s.vsync = readBool(j, "vsync", s.vsync);
    s.dynamicResolution = readBool(j, "dynamicResolution", s.dynamicResolution);
    s.volume = readFloat(j, "volume", 0, 1, s.volume);
    s.steeringSensitivity = readFloat(j, "steeringSensitivity", kMinSensitivity, kMaxSensitivity, s.steeringSensitivity);
    s.graphicsQuality = readQuality(j, "graphicsQuality", s.graphicsQuality);
    return s;
}

Settings Settings::load(const std::string& dir, std::string& notice) {
    notice.clear();
    fs::path path = fs::path(dir) / kFileName;
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};

    std::string problem;
    Settings s;
    std::string text;
    try {
        text = WholeFile::read(path.string(), WholeFile::kSettingsLimit);
    } catch (const WholeFileError& e) {
        problem = e.what();
    }
    if (problem.empty()) {
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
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

    fs::path aside = path;
    aside += kBadSuffix;
    fs::rename(path, aside, ec);
    std::string error;
    Settings defaults;
    bool saved = !ec && defaults.save(dir, error);
    notice = "settings file " + path.string() + " is not usable: " + problem + "; " +
             (ec ? "it could not be moved aside (" + ec.message() + "), " : "kept it as " + aside.filename().string() + ", ") +
             (saved ? "using the default settings" : "using the default settings for this run");
    return defaults;
}

bool Settings::save(const std::string& dir, std::string& error) const {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the folder " + dir + ": " + ec.message();
        return false;
    }
    fs::path path = fs::path(dir) / kFileName;
    fs::path temp = path;
    temp += ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << toJson().dump(2) << "\n";
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace rt
