// Runs of the real runner with the ad networks' settings from the command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "SimProcess.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Starts the simulator with ad options and judges it from outside, by exit code, error text and
// trace. Each test gets its own folder under the system's temporary directory, named by process id
// and test name, so parallel runs do not share a save. SetUp clears it first, in case an earlier
// run left something there, and run() adds the data folder to the arguments.
class AdRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("busgame-ads-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    e2e::Finished run(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        return e2e::runSim(args, dir.string());
    }
    fs::path dir;
};

TEST_F(AdRunTest, OfflineEveryAdFailsTheLevelStillCompletesAndRetriesBackOff) {
    e2e::Finished f = run({"--scene", "GamePlay", "--level", "1", "--bus", "0", "--autopilot", "--ads-offline", "--trace", "-"});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    std::map<std::string, std::vector<double>> requests; // by network and kind
    size_t logs = 0;
    double end = 0;
    for (const json& l : e2e::traceLines(f.out)) {
        // Overwritten by each line, so it ends as the time of the last one, the length of play
        // that the rates below divide by.
        end = l["t"].get<double>();
        if (l["event"] == "log") ++logs;
        if (l["event"] != "ad") continue;
        EXPECT_NE(l["what"], "loaded") << l.dump();
        if (l["what"] == "request") requests[l["network"].get<std::string>() + " " + l["kind"].get<std::string>()].push_back(end);
    }
    // A short run would make the rates below meaningless.
    ASSERT_GT(end, 60.0);
    for (const char* kind : {"primary interstitial", "primary rewarded"}) {
        const std::vector<double>& at = requests[kind];
        ASSERT_GE(at.size(), 3u) << kind;
        // Two waits need three requests, hence the start at 2. Requests at 0, 2 and 6 s pass: the
        // second wait of 4 s is twice the first. The 0.05 s allows for timing in whole frames.
        for (size_t i = 2; i < at.size(); ++i)
            EXPECT_GE(at[i] - at[i - 1], 2 * (at[i - 1] - at[i - 2]) - 0.05) << kind << ": each wait doubles";
    }
    size_t total = 0;
    for (auto& [kind, at] : requests) total += at.size();
    EXPECT_LE(double(total) / end, 0.5) << "requests per second of play";
    EXPECT_LE(double(logs) / end, 0.25) << "log lines per second of play";
}

TEST_F(AdRunTest, ABadAdSettingsFileStopsTheRunBeforeAnythingIsWritten) {
    const fs::path ads = dir / "ads.json";
    std::ofstream(ads) << R"({"fillRate": 2})";
    const fs::path trace = dir / "trace.jsonl";
    e2e::Finished f = run({"--scene", "GamePlay", "--ads", ads.string(), "--trace", trace.string()});
    EXPECT_EQ(f.exitCode, 2);
    EXPECT_NE(f.err.find("--ads " + ads.string() + ": 'fillRate' must be from 0 to 1"), std::string::npos) << f.err;
    // The trace path was given on the command line, so its absence shows that the settings are
    // checked before the trace is opened.
    EXPECT_FALSE(fs::exists(trace));
}

} // namespace
