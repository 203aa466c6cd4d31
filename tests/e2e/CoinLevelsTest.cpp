// The coin course through the real busgame-sim binary on the committed SampleScene2.
//
//   every level x bus   the autopilot completes it, collects every coin of its line and is paid
//                       twice the coins; the trace shows the count-down, the music, the slow
//                       motion and its end, the boost and one firework burst per child
//   failure             a scripted drive into the water fails, continues for 50 coins at the
//                       last checkpoint and completes from there; the video continue asks for a
//                       rewarded video and keeps the coins
//   coin counter        survives a restart of the level; every run starts from 0
//   seeds               a run repeats exactly with its seed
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

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the committed scene holds for one level: its coins and its fireworks' bursts.
struct LevelContent {
    int coins = 0, bursts = 0;
};

LevelContent contentOf(int level) {
    static const json scene = json::parse(readFile(fs::path(BUSGAME_SOURCE_ROOT) / "scenes" / "SampleScene2.json"));
    LevelContent c;
    for (const json& o : scene["objects"]) {
        if (o["name"] != "Level" + std::to_string(level)) continue;
        for (const json& part : o["children"]) {
            if (part["name"] == "Coins")
                for (const json& coin : part["children"]) c.coins += coin.value("tag", "") == "Coin";
            if (part["name"] == "Fireworks") c.bursts = int(part["children"].size());
        }
    }
    return c;
}

class Scratch {
public:
    explicit Scratch(const std::string& name) {
        dir = fs::temp_directory_path() / ("busgame-coins-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string data() const { return (dir / "data").string(); }
    std::string trace() const { return (dir / "trace.jsonl").string(); }
    std::string store() const { return (dir / "data" / "progress.db").string(); }
    void seed(int unlocked) const {
        auto s = rt::SqliteStore::open(store());
        s->write("LevelsUnlocked2", unlocked);
        s->write("Cash", kStartCash);
        s->commit();
    }
    std::string script(const std::string& text) const {
        fs::path p = dir / "run.script";
        std::ofstream(p) << text;
        return p.string();
    }
    std::vector<json> lines() const { return e2e::traceLines(readFile(trace())); }
    fs::path dir;
};

long find(const std::vector<json>& trace, long from, const std::string& event, const std::string& key = "",
          const json& value = json()) {
    for (long i = std::max(from, 0L); i < long(trace.size()); ++i)
        if (trace[i]["event"] == event && (key.empty() || trace[i].value(key, json()) == value)) return i;
    return -1;
}

bool isCoin(const json& e) {
    return e["event"] == "deactivate" && e.value("object", "").find("/Coins/Coin") != std::string::npos;
}

int coinsBetween(const std::vector<json>& trace, long from, long to) {
    int n = 0;
    for (long i = std::max(from, 0L); i < to && i < long(trace.size()); ++i) n += isCoin(trace[i]);
    return n;
}

} // namespace

class CoinLevelsTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CoinLevelsTest, AutopilotCollectsEveryCoinAndCompletesTheLevel) {
    auto [level, bus] = GetParam();
    Scratch s("L" + std::to_string(level) + "B" + std::to_string(bus));
    s.seed(level);
    e2e::Finished run = e2e::runSim({"--scene", "SampleScene2", "--level", std::to_string(level), "--bus",
                                     std::to_string(bus), "--autopilot", "--seconds", "200", "--pose-every", "0.5",
                                     "--data-dir", s.data(), "--trace", s.trace()},
                                    s.dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<json> trace = s.lines();
    LevelContent content = contentOf(level);
    ASSERT_GT(content.coins, 10);

    long outcome = find(trace, 0, "outcome", "result", "completed");
    ASSERT_GE(outcome, 0);
    EXPECT_EQ(find(trace, 0, "outcome", "result", "failed"), -1);
    EXPECT_EQ(coinsBetween(trace, 0, outcome), content.coins) << "every coin lies on the driving line";
    auto store = rt::SqliteStore::open(s.store());
    EXPECT_EQ(store->read("Cash"), kStartCash + 2 * 5 * content.coins);
    EXPECT_EQ(store->read("LevelsUnlocked2"), level + 1);

    // The count-down at its real-time moments: pictures from 3 s, the bus released at 7 s with
    // its music.
    long countDown = find(trace, 0, "activate", "object", "Canvas/CountDown");
    ASSERT_GE(countDown, 0);
    EXPECT_NEAR(trace[countDown]["rt"].get<double>(), 3.0, 0.05);
    long music = find(trace, countDown, "sound_start", "object", "Music");
    ASSERT_GE(music, 0);
    EXPECT_EQ(trace[music]["clip"], "count_down");
    long track = find(trace, music + 1, "sound_start", "object", "Music");
    ASSERT_GE(track, 0);
    // Levels 0, 4, 8 play the first track, 1, 5, 9 the second, 2, 6 the third, 3, 7 the fourth.
    EXPECT_EQ(trace[track]["clip"], "music_" + std::to_string(level % 4));
    EXPECT_NEAR(trace[track]["rt"].get<double>(), 7.0, 0.05);
    long firstMove = -1;
    for (long i = 0; i < long(trace.size()) && firstMove < 0; ++i)
        if (trace[i]["event"] == "pose" && std::abs(trace[i]["kmh"].get<double>()) > 1) firstMove = i;
    EXPECT_GE(trace[firstMove]["rt"].get<double>(), 7.0) << "held still through the count-down";

    // Slow motion starts and ends; the boost shows as a speed no engine gives; the finish runs
    // its fireworks at the slow time scale, one burst per child.
    long slow = find(trace, 0, "time_scale", "scale", 0.2);
    long normal = find(trace, slow, "time_scale", "scale", 1.0);
    long finishScale = find(trace, normal, "time_scale", "scale", 0.25);
    EXPECT_GT(slow, 0);
    EXPECT_GT(normal, slow);
    EXPECT_GT(finishScale, normal);
    double fastest = 0;
    for (const json& e : trace)
        if (e["event"] == "pose") fastest = std::max(fastest, e["kmh"].get<double>());
    EXPECT_GT(fastest, 150) << "the speed boost";
    int bursts = 0;
    for (long i = finishScale; i < outcome; ++i)
        bursts += trace[i]["event"] == "activate" &&
                  trace[i].value("object", "").find("/Fireworks/Burst") != std::string::npos;
    EXPECT_EQ(bursts, content.bursts);
    EXPECT_GE(find(trace, outcome, "activate", "object", "Canvas/CompletePanel"), 0);
}

INSTANTIATE_TEST_SUITE_P(AllLevelsAllBuses, CoinLevelsTest,
                         ::testing::Combine(::testing::Range(0, 10), ::testing::Range(0, 3)),
                         [](const auto& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) + "Bus" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Level 0 runs straight ahead: the script steers off the road into the water beside it, buys a
// continue with the 50 coins of the first line and drives on from the first checkpoint.
// The count-down as the player sees it, checked by the script: Three, Two, One, Go, a second each.
TEST(CoinLevelsCountDown, AScriptSeesEachPictureOfTheCountDown) {
    Scratch s("countdown");
    s.seed(0);
    std::string script = s.script(
        "at 3.5 expect picture Canvas/CountDown count_three\n"
        "at 4.5 expect picture Canvas/CountDown count_two\n"
        "at 5.5 expect picture Canvas/CountDown count_one\n"
        "at 6.5 expect picture Canvas/CountDown count_go\n"
        "at 6.5 stop\n");
    e2e::Finished run = e2e::runSim({"--scene", "SampleScene2", "--level", "0", "--script", script, "--data-dir",
                                     s.data(), "--trace", s.trace()},
                                    s.dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int pictures = 0;
    for (const json& l : s.lines()) pictures += l["event"] == "picture";
    EXPECT_EQ(pictures, 4);
}

TEST(CoinLevelsFailure, ADriveIntoTheWaterFailsContinuesForCoinsAndCompletesFromTheCheckpoint) {
    Scratch s("failure");
    s.seed(0);
    std::string script = s.script(
        "at 7 hold throttle 0.5\n"
        "at 18 hold steering 1\n" // past the first checkpoint, the water on the right
        "at 20 release steering\n"
        "at 20 release throttle\n"
        "at 20 hold brake 1\n"
        "at 22 expect outcome failed\n"
        "at 22 expect text Canvas/Hud/CoinBox/CoinLabel 50\n"
        "at 22 press Canvas/FailedPanel/CoinContinue\n"
        "at 22.2 expect text Canvas/Hud/CoinBox/CoinLabel 0\n"
        "at 22.2 expect active Canvas/FailedPanel false\n"
        "at 22.2 release brake\n"
        "at 22.2 hold throttle 0.4\n"
        "at 100 expect outcome completed\n"
        "at 100 stop\n");
    e2e::Finished run = e2e::runSim({"--scene", "SampleScene2", "--level", "0", "--bus", "2", "--script", script,
                                     "--pose-every", "0.5", "--data-dir", s.data(), "--trace", s.trace()},
                                    s.dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    std::vector<json> trace = s.lines();
    long failed = find(trace, 0, "outcome", "result", "failed");
    long click = find(trace, failed, "click", "button", "Canvas/FailedPanel/CoinContinue");
    long completed = find(trace, click, "outcome", "result", "completed");
    ASSERT_GT(failed, 0);
    ASSERT_GT(click, failed);
    ASSERT_GT(completed, click);
    EXPECT_EQ(coinsBetween(trace, 0, failed), 10);

    // Back at the first checkpoint (z = 110 on the road's centre line), facing along the road.
    long pose = find(trace, click, "pose");
    ASSERT_GT(pose, click);
    EXPECT_NEAR(trace[pose]["x"].get<double>(), 0, 0.2);
    EXPECT_NEAR(trace[pose]["z"].get<double>(), 110, 1.5);
    EXPECT_NEAR(trace[pose]["heading"].get<double>(), 0, 0.5);

    // Paid for what is left: the coins after the continue, none of the 50 spent.
    int after = coinsBetween(trace, click, completed);
    EXPECT_EQ(after, contentOf(0).coins - 10);
    auto store = rt::SqliteStore::open(s.store());
    EXPECT_EQ(store->read("Cash"), kStartCash + 2 * 5 * after);
    EXPECT_EQ(store->read("LevelsUnlocked2"), 1);
}

// The video button asks the ad facade for its rewarded video, which is ready by then, and the
// continue is free: the coins stay, the bus is back at the checkpoint.
TEST(CoinLevelsFailure, TheVideoContinueShowsARewardedVideoAndKeepsTheCoins) {
    Scratch s("video");
    std::string script = s.script(
        "at 7 hold throttle 0.5\n"
        "at 18 hold steering 1\n"
        "at 20 release steering\n"
        "at 20 release throttle\n"
        "at 20 hold brake 1\n"
        "at 21.9 ad close\n" // the failed panel's interstitial, before the player can reach its buttons
        "at 22 press Canvas/FailedPanel/VideoContinue\n"
        "at 22.2 expect active Canvas/FailedPanel false\n"
        "at 22.2 expect text Canvas/Hud/CoinBox/CoinLabel 50\n"
        "at 22.2 release brake\n"
        "at 23 stop\n");
    e2e::Finished run = e2e::runSim({"--scene", "SampleScene2", "--level", "0", "--script", script, "--pose-every",
                                     "0.5", "--data-dir", s.data(), "--trace", s.trace()},
                                    s.dir.string());
    EXPECT_EQ(run.exitCode, 1) << "the latest outcome is the failure: a continue reports none" << run.err;
    std::vector<json> trace = s.lines();
    long click = find(trace, 0, "click", "button", "Canvas/FailedPanel/VideoContinue");
    long video = find(trace, click, "ad", "what", "show");
    long back = find(trace, click, "deactivate", "object", "Canvas/FailedPanel");
    ASSERT_GT(click, 0);
    ASSERT_GT(video, click);
    EXPECT_EQ(trace[video]["kind"], "rewarded");
    EXPECT_GT(back, video) << "the video is asked for before the continue";
    long pose = find(trace, back, "pose");
    ASSERT_GT(pose, back);
    EXPECT_NEAR(trace[pose]["z"].get<double>(), 110, 1.5);
}

// A restart keeps the coins of the run; the next run (a new process) starts from 0, as every
// run of the table above shows by its cash.
TEST(CoinLevelsCounter, TheCoinsSurviveARestartOfTheLevel) {
    Scratch s("restart");
    s.seed(5);
    std::string script = s.script(
        "at 20 press Canvas/Hud/Pause\n"
        "at 20.5 press Canvas/PausedPanel/PausedRestart\n"
        "at 21 expect timescale 1\n");
    e2e::Finished run = e2e::runSim({"--scene", "SampleScene2", "--level", "1", "--bus", "0", "--autopilot", "--script",
                                     script, "--seconds", "200", "--data-dir", s.data(), "--trace", s.trace()},
                                    s.dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<json> trace = s.lines();
    long reload = find(trace, 0, "scene_load");
    reload = find(trace, reload + 1, "scene_load");
    ASSERT_GT(reload, 0) << "the restart";
    int before = coinsBetween(trace, 0, reload);
    EXPECT_GE(before, 5);
    long outcome = find(trace, reload, "outcome", "result", "completed");
    ASSERT_GT(outcome, reload);
    EXPECT_EQ(coinsBetween(trace, reload, outcome), contentOf(1).coins);
    auto store = rt::SqliteStore::open(s.store());
    EXPECT_EQ(store->read("Cash"), kStartCash + 2 * 5 * (before + contentOf(1).coins));
}

TEST(CoinLevelsSeed, ARunRepeatsExactlyWithItsSeed) {
    auto runWith = [](const std::string& seed, const std::string& name) {
        Scratch s(name);
        e2e::Finished run = e2e::runSim({"--scene", "SampleScene2", "--level", "4", "--bus", "1", "--autopilot",
                                         "--seed", seed, "--data-dir", s.data(), "--trace", s.trace()},
                                        s.dir.string());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return readFile(s.trace());
    };
    std::string a = runWith("7", "seedA"), b = runWith("7", "seedB");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}
