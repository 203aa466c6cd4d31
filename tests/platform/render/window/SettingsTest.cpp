#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "platform/render/window/Settings.h"

using namespace rt;

TEST(SettingsTest, SavedSettingsComeBackAndAMissingFileGivesDefaultsQuietly) {
    TempDir dir;
    std::string notice = "stale";
    EXPECT_EQ(Settings::load(dir.file("new/folder"), notice), Settings{});
    EXPECT_EQ(notice, "");

    Settings s;
    s.windowWidth = 1600;
    s.windowHeight = 900;
    s.fullscreen = true;
    s.vsync = false;
    s.dynamicResolution = false;
    s.volume = 0.25f;
    s.steeringSensitivity = 1.5f;
    s.graphicsQuality = "low";
    std::string error;
    ASSERT_TRUE(s.save(dir.file("new/folder"), error)) << error; // makes the folder
    EXPECT_EQ(Settings::load(dir.file("new/folder"), notice), s);
    EXPECT_EQ(notice, "");
}

TEST(SettingsTest, MissingFieldsKeepDefaultsAndUnknownOnesAreIgnored) {
    TempDir dir;
    dir.write("settings.json", R"({"volume": 0.5, "fromANewerVersion": [1, 2]})");
    std::string notice;
    Settings s = Settings::load(dir.path(), notice);
    EXPECT_EQ(notice, "");
    EXPECT_FLOAT_EQ(s.volume, 0.5f);
    EXPECT_EQ(s.windowWidth, 1280);
}

namespace {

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
    EXPECT_EQ(Settings::load(dir.path(), notice), Settings{});
    EXPECT_NE(notice.find(dir.file("settings.json")), std::string::npos) << notice;
    EXPECT_NE(notice.find(c.says), std::string::npos) << notice;
    EXPECT_NE(notice.find("settings.json.bad"), std::string::npos) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos);
    EXPECT_EQ(dir.read("settings.json.bad"), c.text);
    // The fresh file reads back quietly.
    EXPECT_EQ(Settings::load(dir.path(), notice), Settings{});
    EXPECT_EQ(notice, "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsTest,
    ::testing::Values(BadCase{"truncated", R"({"volume": 0.)", "not valid JSON"},
                      BadCase{"empty", "", "not valid JSON"},
                      BadCase{"not_an_object", "[1, 2]", "JSON object"},
                      BadCase{"wrong_type", R"({"fullscreen": "yes"})", "\"fullscreen\" must be true or false"},
                      BadCase{"out_of_range", R"({"volume": 3})", "\"volume\" must be a number from 0 to 1"},
                      BadCase{"fractional_size", R"({"windowWidth": 1280.5})", "\"windowWidth\" must be a whole number"},
                      BadCase{"tiny_window", R"({"windowHeight": 10})", "\"windowHeight\" must be a whole number from 180"},
                      BadCase{"unknown_quality", R"({"graphicsQuality": "ultra"})", "\"graphicsQuality\" must be \"auto\", \"high\" or \"low\""},
                      BadCase{"quality_not_a_word", R"({"graphicsQuality": 2})", "\"graphicsQuality\" must be"}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });
