#include <gtest/gtest.h>

#include <string>

#include "app/shell/AdSettingsFile.h"

namespace {

using shell::AdSettingsError;
using shell::AdSettingsFile;

TEST(AdSettingsFileTest, TopLevelKeysSetBothNetworksAndANetworksObjectOverridesThem) {
    AdSettingsFile f = AdSettingsFile::parse(
        R"({"fillRate": 0.5, "seed": 9, "loadLatency": 2, "secondary": {"initFails": true, "fillRate": 0}})", "ads.json",
        true);
    EXPECT_EQ(f.primary.fillRate, 0.5);
    EXPECT_EQ(f.secondary.fillRate, 0);
    EXPECT_EQ(f.primary.seed, 9u);
    EXPECT_EQ(f.secondary.loadLatency, 2);
    EXPECT_FALSE(f.primary.initFails);
    EXPECT_TRUE(f.secondary.initFails);
    EXPECT_TRUE(f.primary.autoClose) << "the program's default";
    EXPECT_FALSE(AdSettingsFile::parse("{}", "x", false).secondary.autoClose);
    EXPECT_TRUE(AdSettingsFile::parse(R"({"autoClose": true})", "x", false).primary.autoClose);
    EXPECT_FALSE(f.primary.errorButton) << "players are not offered a simulated error";
    EXPECT_TRUE(AdSettingsFile::parse(R"({"secondary": {"errorButton": true}})", "x", false).secondary.errorButton);
}

TEST(AdSettingsFileTest, BadFilesAreRefusedNamingFileAndKey) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[1]", "ads.json: must hold one JSON object"},
        {"{", "ads.json: not JSON"},
        {R"({"fill": 1})", "ads.json: 'fill' is not a setting of the ad networks"},
        {R"({"fillRate": 1.5})", "ads.json: 'fillRate' must be from 0"},
        {R"({"fillRate": "half"})", "ads.json: 'fillRate' must be a number"},
        {R"({"seed": -1})", "ads.json: 'seed' must be a whole number"},
        {R"({"offline": 1})", "ads.json: 'offline' must be true or false"},
        {R"({"fullScreenDuration": 0})", "ads.json: 'fullScreenDuration' must be from 0.1"},
        {R"({"primary": {"loadLatency": -1}})", "ads.json: 'primary.loadLatency' must be from 0"},
        {R"({"secondary": 3})", "ads.json: 'secondary' must be an object"},
    };
    for (const Case& c : cases) {
        try {
            AdSettingsFile::parse(c.text, "ads.json", true);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const AdSettingsError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.text << " -> " << e.what();
        }
    }
    EXPECT_THROW(AdSettingsFile::load("/nonexistent/ads.json", true), AdSettingsError);
}

} // namespace
