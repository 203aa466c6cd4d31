// Every route level with every bus, played to its end by the autopilot through the real
// busgame-sim binary: the level completes inside the count-down, pays 5000 and opens the next
// level, and the trace shows the prompts and the stop choreography in their order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kStartCash = 1234;
constexpr double kCountDown = 405;

// Which ending and stops each level has (the level description's shape).
struct Route {
    bool pick, pick1, pump, finish;
};
const Route kRoutes[10] = {
    {false, false, false, true}, {true, false, false, false}, {true, false, false, false},
    {true, false, false, false}, {true, false, false, false}, {true, false, false, false},
    {false, false, true, false}, {true, true, false, false},  {true, true, false, false},
    {false, false, false, true},
};

class RouteLevelsTest : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    void SetUp() override {
        auto [level, bus] = GetParam();
        dir = fs::temp_directory_path() / ("busgame-route-" + std::to_string(getpid()) + "-" + std::to_string(level) +
                                           "-" + std::to_string(bus));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string storePath() const { return (dir / "data" / "progress.db").string(); }
    fs::path dir;
};

// Index of the first line from `from` on whose fields match, or -1.
long find(const std::vector<json>& trace, long from, const std::string& event, const std::string& key = "",
          const std::string& value = "") {
    for (long i = std::max(from, 0L); i < long(trace.size()); ++i)
        if (trace[i]["event"] == event && (key.empty() || trace[i].value(key, json()) == value)) return i;
    return -1;
}

} // namespace

TEST_P(RouteLevelsTest, AutopilotCompletesTheLevelInsideTheCountDown) {
    auto [level, bus] = GetParam();
    {
        // The played level is the highest open one, so completing it opens the next.
        auto store = rt::SqliteStore::open(storePath());
        store->write("LevelsUnlocked", level);
        store->write("Cash", kStartCash);
        store->commit();
    }
    std::string tracePath = (dir / "trace.jsonl").string();
    e2e::Finished run = e2e::runSim({"--scene", "GamePlay", "--level", std::to_string(level), "--bus", std::to_string(bus),
                                     "--autopilot", "--seconds", "405", "--data-dir", (dir / "data").string(),
                                     "--trace", tracePath},
                                    dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    auto store = rt::SqliteStore::open(storePath());
    EXPECT_EQ(store->read("Cash"), kStartCash + 5000);
    EXPECT_EQ(store->read("LevelsUnlocked"), level + 1);

    std::ifstream in(tracePath);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<json> trace = e2e::traceLines(text);
    long outcome = find(trace, 0, "outcome", "result", "completed");
    ASSERT_GE(outcome, 0);
    EXPECT_LT(trace[outcome]["t"].get<double>(), kCountDown);

    // The start: "Skip", then the let's-go prompt once the engine switch is used.
    long skip = find(trace, 0, "click", "button", "Canvas/InstructionPanel/Skip");
    long letsGo = find(trace, skip, "sound_start", "clip", "lets_go");
    EXPECT_GE(skip, 0);
    EXPECT_GT(letsGo, skip);

    const Route& r = kRoutes[level];
    long at = letsGo;
    if (r.pick) {
        // Door button, passengers board, the bus is released with its prompt.
        long door = find(trace, at, "click", "button", "Canvas/Hud/DoorButton");
        long picked = find(trace, door, "sound_start", "clip", "pick_done");
        EXPECT_GT(door, at);
        EXPECT_GT(picked, door);
        at = picked;
    }
    if (r.pick1) {
        long door = find(trace, at, "click", "button", "Canvas/Hud/DoorButton");
        long picked = find(trace, door, "sound_start", "clip", "pick_done");
        EXPECT_GT(door, at) << "second stop";
        EXPECT_GT(picked, door) << "second stop";
        at = picked;
    }
    if (r.pick) {
        long drop = find(trace, at, "sound_start", "clip", "drop_reached");
        EXPECT_GT(drop, at);
        EXPECT_LT(drop, outcome);
    }
    if (r.pump) {
        long prompt = find(trace, at, "activate", "object", "Canvas/Hud/TurnOffEngine");
        long refuel = find(trace, prompt, "activate", "object", "Canvas/Hud/Refuelling");
        EXPECT_GT(prompt, at);
        EXPECT_GT(refuel, prompt);
        EXPECT_LT(refuel, outcome);
    }
    // The completion: next level opened, then the cash, then the panel.
    long unlock = find(trace, at, "store_write", "key", "LevelsUnlocked");
    long cash = find(trace, unlock, "store_write", "key", "Cash");
    long panel = find(trace, cash, "activate", "object", "Canvas/CompletePanel");
    EXPECT_GT(unlock, at);
    EXPECT_GT(cash, unlock);
    EXPECT_GT(panel, cash);
}

INSTANTIATE_TEST_SUITE_P(AllLevelsAllBuses, RouteLevelsTest,
                         ::testing::Combine(::testing::Range(0, 10), ::testing::Range(0, 4)),
                         [](const auto& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) + "Bus" +
                                    std::to_string(std::get<1>(info.param));
                         });
