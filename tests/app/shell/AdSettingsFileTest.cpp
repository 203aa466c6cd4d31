/*
 * Checks how ad-network settings are read from JSON into one set of values for each of two
 * networks, primary and secondary. Most cases hand text straight to `parse`, with a name used in
 * error messages and a flag giving the default for `autoClose`. The last test goes through `load`
 * with real paths, since what it checks is the kind of thing found at the path. Refusals arrive as
 * `AdSettingsError`, and their wording is part of what is tested.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/shell/AdSettingsFile.h"

namespace {

using shell::AdSettingsError;
using shell::AdSettingsFile;

TEST(AdSettingsFileTest, TopLevelKeysSetBothNetworksAndANetworksObjectOverridesThem) {
    AdSettingsFile f = AdSettingsFile::parse(
        R"({"fillRate": 0.5, "seed": 9, "loadLatency": 2, "secondary": {"initFails": true, "fillRate": 0}})", "ads.json",
        true);
    // The top-level 0.5 reaches primary, while secondary's own 0 replaces it; `loadLatency`, not
    // overridden, stays 2 for secondary.
    EXPECT_EQ(f.primary.fillRate, 0.5);
    EXPECT_EQ(f.secondary.fillRate, 0);
    EXPECT_EQ(f.primary.seed, 9u);
    EXPECT_EQ(f.secondary.loadLatency, 2);
    EXPECT_FALSE(f.primary.initFails);
    EXPECT_TRUE(f.secondary.initFails);
    EXPECT_TRUE(f.primary.autoClose) << "the program's default";
    // The flag only fills in a missing key: with false and no key the result is false, but a key
    // in the file beats it.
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
        {R"({"fillRate": 1e400})", "ads.json: not JSON"}, // beyond a double's range
    };
    for (const Case& c : cases) {
        try {
            AdSettingsFile::parse(c.text, "ads.json", true);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const AdSettingsError& e) {
            // `rfind` from position 0 can match only at the start, so this is a prefix test and
            // messages may go on, for instance with the upper limit.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.text << " -> " << e.what();
        }
    }
}

// The file is read as a file: a folder, a FIFO or a device is named for what it is, and none of
// them blocks the run or reads without end.
TEST(AdSettingsFileTest, WhatIsNotAFileIsNamedAsWhatItIs) {
    // The process id keeps concurrent runs from colliding, as `mkfifo` fails on an existing path.
    const std::string fifo = testing::TempDir() + "ads-fifo-" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::pair<std::string, std::string> cases[] = {
        {"/nonexistent/ads.json", "--ads /nonexistent/ads.json: no such file"},
        {"/tmp", "--ads /tmp: a folder, not a file"},
        {fifo, "--ads " + fifo + ": a FIFO, not a regular file"},
        {"/dev/zero", "--ads /dev/zero: a device, not a regular file"},
    };
    for (const auto& [path, message] : cases) {
        try {
            AdSettingsFile::load(path, true);
            ADD_FAILURE() << path << " was taken";
        } catch (const AdSettingsError& e) {
            // Here the whole message must match, not just its beginning.
            EXPECT_EQ(e.what(), message);
        }
    }
    // The checks in the loop are non-fatal, so a mismatch still reaches this removal.
    unlink(fifo.c_str());
}

} // namespace
