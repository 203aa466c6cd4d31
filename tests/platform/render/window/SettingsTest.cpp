/*
 * Checks that settings survive a save and a load, in a folder on disk and in a page's local
 * storage, and what loading does with text it cannot use. A temporary folder or an in-memory
 * storage area holds the text, so a test can plant bad content and then look at what was left
 * behind. Loading hands back settings and a notice, which is empty when there was nothing to
 * report; saving returns success and fills an error when it is refused. Unusable content gives
 * defaults, a notice and a copy kept aside under a .bad name.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "TempDir.h"
#include "platform/render/window/Settings.h"
#include "platform/render/window/SettingsPlace.h"
#include "platform/store/StorageArea.h"

using namespace rt;

namespace {

// Every field away from its default.
Settings changedEverywhere() {
    // A field left at its default would compare equal after a load even if saving had dropped it,
    // so a new setting needs a line here. The values must also lie in the ranges loading accepts,
    // such as -90 to 90 for tiltNeutral, or the whole file would be turned down.
    Settings s;
    s.windowWidth = 1600;
    s.windowHeight = 900;
    s.fullscreen = true;
    s.vsync = false;
    s.dynamicResolution = false;
    s.graphicsQuality = "low";
    s.musicVolume = 0.25f;
    s.musicOn = false;
    s.effectsVolume = 0.5f;
    s.engineVolume = 0.1f;
    s.steeringSensitivity = 1.5f;
    s.steering = Settings::Steering::Tilt;
    s.tiltNeutral = -12.5f;
    s.view = Settings::View::Cab;
    return s;
}

// A page's local storage in memory, which can refuse writes as a full quota does.
class Area final : public StorageArea {
public:
    // Open to the tests, which read the stored keys and overwrite a value to spoil it.
    std::map<std::string, std::string> items;
    bool full = false;
    std::optional<std::string> getItem(const std::string& key) const override {
        auto it = items.find(key);
        return it == items.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void setItem(const std::string& key, const std::string& value) override {
        // Throws before the map is touched, so a refused write leaves the earlier value in place.
        if (full) throw std::runtime_error("QuotaExceededError: the quota has been exceeded");
        items[key] = value;
    }
    void copyItem(const std::string& from, const std::string& to) override {
        // A missing source copies nothing. Going through setItem means a full area refuses copies
        // as well as plain writes.
        if (auto v = getItem(from)) setItem(to, *v);
    }
};

} // namespace

TEST(SettingsTest, SavedSettingsComeBackAndAMissingFileGivesDefaultsQuietly) {
    TempDir dir;
    // Starts filled to show that a quiet load clears the notice rather than leaving old text in
    // it.
    std::string notice = "stale";
    EXPECT_EQ(Settings::load(dir.file("new/folder"), notice), Settings{});
    EXPECT_EQ(notice, "");

    const Settings s = changedEverywhere();
    std::string error;
    ASSERT_TRUE(s.save(dir.file("new/folder"), error)) << error; // makes the folder
    EXPECT_EQ(Settings::load(dir.file("new/folder"), notice), s);
    EXPECT_EQ(notice, "");
}

TEST(SettingsTest, MissingFieldsKeepDefaultsAndUnknownOnesAreIgnored) {
    TempDir dir;
    // The unknown field holds an array, so it has to be skipped whatever its type, without a
    // notice.
    dir.write("settings.json", R"({"effectsVolume": 0.5, "fromANewerVersion": [1, 2]})");
    std::string notice;
    Settings s = Settings::load(dir.path(), notice);
    EXPECT_EQ(notice, "");
    EXPECT_FLOAT_EQ(s.effectsVolume, 0.5f);
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(s.view, Settings::View::Chase);
}

// A file of the game before its three volumes held one "volume" for all of the sound: that
// volume goes on for music, effects and engine, unless the file names theirs.
TEST(SettingsTest, AnOlderFilesOneVolumeIsEachSoundsVolume) {
    TempDir dir;
    dir.write("settings.json", R"({"windowWidth": 1600, "windowHeight": 900, "fullscreen": false, "vsync": true,
                                   "dynamicResolution": true, "volume": 0.3, "steeringSensitivity": 1.25})");
    std::string notice;
    Settings s = Settings::load(dir.path(), notice);
    EXPECT_EQ(notice, "");
    EXPECT_FLOAT_EQ(s.musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(s.effectsVolume, 0.3f);
    EXPECT_FLOAT_EQ(s.engineVolume, 0.3f);
    EXPECT_TRUE(s.musicOn);
    EXPECT_FLOAT_EQ(s.steeringSensitivity, 1.25f);
    EXPECT_EQ(s.windowWidth, 1600);

    // The named engineVolume wins over the shared volume, while music, which the file does not
    // name, still takes 0.3.
    dir.write("settings.json", R"({"volume": 0.3, "engineVolume": 0.9})");
    s = Settings::load(dir.path(), notice);
    EXPECT_FLOAT_EQ(s.engineVolume, 0.9f);
    EXPECT_FLOAT_EQ(s.musicVolume, 0.3f);
}

// A page keeps its settings in the browser's storage, under the data folder's path, and follows
// the file's rules there: unusable ones kept aside, a refused write said.
TEST(SettingsTest, APagesSettingsLiveInItsLocalStorage) {
    auto area = std::make_shared<Area>();
    auto place = SettingsPlace::storage(area, "/home/web_user/.local/share/busgame");
    std::string notice, error;
    EXPECT_EQ(Settings::load(*place, notice), Settings{});
    EXPECT_EQ(notice, "");
    ASSERT_TRUE(changedEverywhere().save(*place, error)) << error;
    // One item shows that the earlier load of an empty area left nothing behind under another key.
    // It also lets begin() below stand for the settings entry.
    ASSERT_EQ(area->items.size(), 1u);
    EXPECT_EQ(area->items.begin()->first, "busgame:/home/web_user/.local/share/busgame/settings.json");
    // A second place over the same area finds the settings, so they are read from the storage and
    // not remembered by the first place object.
    EXPECT_EQ(Settings::load(*SettingsPlace::storage(area, "/home/web_user/.local/share/busgame"), notice), changedEverywhere());

    // Valid JSON with a value outside the allowed names: one bad field is enough to set the whole
    // text aside and return defaults.
    area->items.begin()->second = R"({"camera": "roof"})";
    EXPECT_EQ(Settings::load(*place, notice), Settings{});
    EXPECT_NE(notice.find("in the browser's storage"), std::string::npos) << notice;
    EXPECT_NE(notice.find("\"camera\" must be one of \"chase\", \"near\", \"cab\""), std::string::npos) << notice;
    EXPECT_EQ(area->items.at("busgame:/home/web_user/.local/share/busgame/settings.json.bad"), R"({"camera": "roof"})");

    // The storage throws on this write; save must turn that into a false result and pass the
    // exception's text on in error.
    area->full = true;
    EXPECT_FALSE(changedEverywhere().save(*place, error));
    EXPECT_NE(error.find("QuotaExceededError"), std::string::npos) << error;
}

namespace {

// One unusable file. The name becomes the suffix of the test's name, so it must be unique and made
// of letters, digits and underscores only.
struct BadCase {
    const char* name;
    const char* text;
    const char* says; // part of the notice
};

class BadSettingsTest : public ::testing::TestWithParam<BadCase> {};

} // namespace

// A file that cannot be used is reported in one line naming the file and the problem, kept
// aside as settings.json.bad untouched, and replaced by the defaults.
TEST_P(BadSettingsTest, IsKeptAsideAndReplacedByDefaults) {
    const BadCase& c = GetParam();
    TempDir dir;
    dir.write("settings.json", c.text);
    std::string notice;
    // This load does the work the next checks look at: it fills the notice and sets the bad text
    // aside, so it has to come first.
    EXPECT_EQ(Settings::load(dir.path(), notice), Settings{});
    EXPECT_NE(notice.find(dir.file("settings.json")), std::string::npos) << notice;
    EXPECT_NE(notice.find(c.says), std::string::npos) << notice;
    EXPECT_NE(notice.find("settings.json.bad"), std::string::npos) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos);
    // Compared with the whole original text, so a player's broken file can still be repaired by
    // hand, even the empty one.
    EXPECT_EQ(dir.read("settings.json.bad"), c.text);
    // The fresh file reads back quietly.
    EXPECT_EQ(Settings::load(dir.path(), notice), Settings{});
    // The notice from the first load must be gone, so a bad file is reported once and not at each
    // start.
    EXPECT_EQ(notice, "");
}

// Each text breaks one rule, and says may be only the start of the message, as with "from 180",
// where the upper limit is left open. Numbers sit outside their range (3 for a volume from 0 to 1,
// 120 for a tilt up to 90) or have the wrong form, like 1280.5 for a whole number. The old
// "volume" field is checked under its own name too.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsTest,
    ::testing::Values(BadCase{"truncated", R"({"volume": 0.)", "not valid JSON"},
                      BadCase{"empty", "", "not valid JSON"},
                      BadCase{"not_an_object", "[1, 2]", "JSON object"},
                      BadCase{"wrong_type", R"({"fullscreen": "yes"})", "\"fullscreen\" must be true or false"},
                      BadCase{"out_of_range", R"({"volume": 3})", "\"volume\" must be a number from 0 to 1"},
                      BadCase{"music_out_of_range", R"({"musicVolume": -0.1})", "\"musicVolume\" must be a number from 0 to 1"},
                      BadCase{"engine_not_a_number", R"({"engineVolume": "loud"})", "\"engineVolume\" must be a number"},
                      BadCase{"music_switch", R"({"musicOn": 1})", "\"musicOn\" must be true or false"},
                      BadCase{"steering_name", R"({"steering": "wheel"})", "\"steering\" must be one of \"buttons\", \"tilt\""},
                      BadCase{"camera_kind", R"({"camera": 2})", "\"camera\" must be one of"},
                      BadCase{"tilt_centre", R"({"tiltNeutral": 120})", "\"tiltNeutral\" must be a number from -90 to 90"},
                      BadCase{"fractional_size", R"({"windowWidth": 1280.5})", "\"windowWidth\" must be a whole number"},
                      BadCase{"tiny_window", R"({"windowHeight": 10})", "\"windowHeight\" must be a whole number from 180"},
                      BadCase{"unknown_quality", R"({"graphicsQuality": "ultra"})", "\"graphicsQuality\" must be \"auto\", \"high\" or \"low\""},
                      BadCase{"quality_not_a_word", R"({"graphicsQuality": 2})", "\"graphicsQuality\" must be"}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });
