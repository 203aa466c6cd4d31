// The hurdle course through the real busgame-sim binary:
//
//   every level, every bus   the autopilot completes the level without a hit, pays 2500, opens
//                            the next level, and the finish sequence runs in its order
//   hits                     a scripted run into the hurdles fails on the third hit
//   seeds                    one seed repeats the trace byte for byte; seeds choose the sky and floor
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kStartCash = 1234;

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparison of two
// traces relies on. A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A scratch folder of the test's own, with an empty data folder.
class HurdleRun {
public:
    // The process id keeps test processes running side by side apart, and `name` keeps apart the
    // runs of one process. Two live objects must not share a name, since the constructor and the
    // destructor both delete the whole folder.
    explicit HurdleRun(const std::string& name)
        : dir_(fs::temp_directory_path() / ("busgame-hurdle-" + std::to_string(getpid()) + "-" + name)) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    ~HurdleRun() { fs::remove_all(dir_); }

    // The scene, save folder and trace file are fixed here and the test's own arguments follow
    // them. The trace goes to a file, so it is read through lines() or trace() once the run has
    // ended, while this object is still alive.
    e2e::Finished run(std::vector<std::string> args) {
        std::vector<std::string> all = {"--scene", "SampleScene1", "--data-dir", (dir_ / "data").string(), "--trace",
                                        trace().string()};
        all.insert(all.end(), args.begin(), args.end());
        return e2e::runSim(all, dir_.string());
    }
    fs::path trace() const { return dir_ / "trace.jsonl"; }
    std::vector<json> lines() const { return e2e::traceLines(slurp(trace())); }
    std::string store() const { return (dir_ / "data" / "progress.db").string(); }
    fs::path file(const std::string& name) const { return dir_ / name; }

private:
    fs::path dir_;
};

// Index of the first matching line at or after `from`, or -1. An empty `key` matches on the event
// alone, and a line without the field yields null, which equals no string. A `from` of -1, left by
// a search that found nothing, is raised to 0, so a chain of searches carries on from the top and
// its caller must compare the indices to prove the order.
long find(const std::vector<json>& trace, long from, const std::string& event, const std::string& key = "",
          const std::string& value = "") {
    for (long i = std::max(from, 0L); i < long(trace.size()); ++i)
        if (trace[i]["event"] == event && (key.empty() || trace[i].value(key, json()) == value)) return i;
    return -1;
}

// The indices are in trace order, so element 2 is the third hit.
std::vector<long> hitSounds(const std::vector<json>& trace) {
    std::vector<long> out;
    for (long i = 0; i < long(trace.size()); ++i)
        if (trace[i]["event"] == "sound_start" && trace[i].value("clip", "") == "hit") out.push_back(i);
    return out;
}

// The parameter is the level, then the bus.
class HurdleLevelsTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

} // namespace

TEST_P(HurdleLevelsTest, AutopilotFinishesWithoutAHitAndIsPaid) {
    auto [level, bus] = GetParam();
    HurdleRun r("l" + std::to_string(level) + "b" + std::to_string(bus));
    {
        // The played level is the highest open one, so completing it opens the next.
        auto store = rt::SqliteStore::open(r.store());
        // The store closes at the end of this block, before the simulator opens the same file.
        store->write("LevelsUnlocked1", level);
        store->write("Cash", kStartCash);
        store->commit();
    }
    e2e::Finished run = r.run({"--level", std::to_string(level), "--bus", std::to_string(bus), "--autopilot",
                               "--seconds", "120"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto store = rt::SqliteStore::open(r.store());
    // The starting cash is not zero, so 1234 + 2500 = 3734 shows that the pay is added to the
    // saved cash and does not replace it.
    EXPECT_EQ(store->read("Cash"), kStartCash + 2500);
    EXPECT_EQ(store->read("LevelsUnlocked1"), level + 1);
    // This course keeps its progress under its own key, so completing it must not create the key
    // that the GamePlay levels use.
    EXPECT_FALSE(store->exists("LevelsUnlocked"));

    std::vector<json> trace = r.lines();
    EXPECT_TRUE(hitSounds(trace).empty()) << "the driving line passes every hurdle";
    std::string lv = "Level" + std::to_string(level);
    EXPECT_GE(find(trace, 0, "sound_start", "object", "Audio/Music"), 0) << "the level's music plays";
    // The finish: celebration, finish camera, chase camera off, then 4 s later the completion.
    long party = find(trace, 0, "activate", "object", lv + "/Celebration");
    // Each search starts where the previous one ended. If a step is missing, its index is -1 and
    // the strict comparisons below fail, even though the later searches restart from the top.
    long finCam = find(trace, party, "activate", "object", "Bus/FinCam");
    long chaseOff = find(trace, finCam, "deactivate", "object", "MainDriveCam");
    long cash = find(trace, chaseOff, "store_write", "key", "Cash");
    long panel = find(trace, cash, "activate", "object", "Canvas/CompletePanel");
    long outcome = find(trace, panel, "outcome", "result", "completed");
    ASSERT_GE(party, 0);
    ASSERT_GT(finCam, party);
    ASSERT_GT(chaseOff, finCam);
    ASSERT_GT(cash, chaseOff);
    ASSERT_GT(panel, cash);
    ASSERT_GT(outcome, panel);
    EXPECT_NEAR(trace[cash]["t"].get<double>() - trace[party]["t"].get<double>(), 4.0, 0.02);
}

// Range leaves out its upper end: levels 0 to 9 with buses 0 to 2, 30 runs in all.
INSTANTIATE_TEST_SUITE_P(AllLevelsAllBuses, HurdleLevelsTest,
                         ::testing::Combine(::testing::Range(0, 10), ::testing::Range(0, 3)),
                         [](const auto& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) + "Bus" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(HurdleHitsTest, DrivingStraightThroughTheSlalomFailsOnTheThirdHit) {
    // Level 2's pylons stand on both sides of the centre line; straight down it, the bus knocks
    // them over one after another.
    HurdleRun r("hits");
    {
        std::ofstream script(r.file("hits.script"));
        script << "at 2 hold throttle 0.4\n"
                  "at 30 expect outcome failed\n"
                  "at 30 expect active Canvas/FailedPanel true\n"
                  "at 30 expect text Canvas/Hud/HitsBack/Hits \"Hits to spare: 0\"\n"
                  "at 30 expect store Cash 0\n"
                  "at 30 stop\n";
    }
    e2e::Finished run = r.run({"--level", "2", "--bus", "1", "--script", r.file("hits.script").string()});
    // A failed level ends in exit code 1, so the script's expectations are checked one by one from
    // the trace.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    std::vector<json> trace = r.lines();
    int checked = 0;
    for (const json& e : trace)
        if (e["event"] == "expect") {
            EXPECT_TRUE(e["ok"].get<bool>()) << e.dump();
            ++checked;
        }
    // Without this count, a run that ended before second 30 would leave the loop above nothing to
    // check and still pass.
    EXPECT_EQ(checked, 4) << run.err;
    std::vector<long> hits = hitSounds(trace);
    // Fatal, because hits[1] and hits[2] are indexed below.
    ASSERT_GE(hits.size(), 3u);
    long failed = find(trace, 0, "outcome", "result", "failed");
    ASSERT_GE(failed, 0);
    // Frames are compared, not line indices, because the sound and the outcome are separate lines
    // of one frame. The next check puts the second hit in an earlier frame.
    EXPECT_EQ(trace[failed]["frame"], trace[hits[2]]["frame"]) << "the third hit fails the level";
    EXPECT_LT(trace[hits[1]]["frame"].get<long>(), trace[failed]["frame"].get<long>());
    EXPECT_EQ(find(trace, failed + 1, "outcome"), -1) << "later hits report nothing";
}

TEST(HurdleSeedsTest, OneSeedRepeatsTheLevelByteForByte) {
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        // Each run has its own empty save, so the second does not start from the progress of the
        // first.
        HurdleRun r("repeat" + std::to_string(i));
        e2e::Finished run = r.run({"--level", "3", "--bus", "2", "--autopilot", "--seed", "77"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        traces[i] = slurp(r.trace());
    }
    // Two unreadable traces would both be empty and so compare equal.
    EXPECT_FALSE(traces[0].empty());
    EXPECT_TRUE(traces[0] == traces[1]) << "the two traces of one seed differ";
}

TEST(HurdleSeedsTest, TheSeedChoosesTheSkyAndTheFloor) {
    std::set<std::string> skies, floors;
    for (int seed = 1; seed <= 6; ++seed) {
        HurdleRun r("seed" + std::to_string(seed));
        e2e::Finished run = r.run({"--level", "0", "--seconds", "0.5", "--seed", std::to_string(seed)});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<json> trace = r.lines();
        long sky = find(trace, 0, "sky");
        long floor = find(trace, 0, "material", "object", "Env/Floor");
        ASSERT_GE(sky, 0);
        ASSERT_GE(floor, 0);
        skies.insert(trace[sky]["material"]);
        floors.insert(trace[floor]["material"]);
    }
    // Six seeds need only show two different skies and two different floors, not every one there
    // is.
    EXPECT_GT(skies.size(), 1u);
    EXPECT_GT(floors.size(), 1u);
    for (const std::string& s : skies) EXPECT_TRUE(s == "SkyClear" || s == "SkyDusk" || s == "SkyOvercast") << s;
}

TEST(HurdleSelectionTest, ALevelOrBusTheCourseDoesNotHaveIsBadInput) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Both values are the first past the end of their range.
    const Case cases[] = {{{"--level", "10"}, "--level 10: scene 'SampleScene1' has levels 0 to 9"},
                          {{"--bus", "3"}, "--bus 3: scene 'SampleScene1' has buses 0 to 2"}};
    for (const Case& c : cases) {
        // The name can be reused because each pass destroys its folder before the next one starts.
        HurdleRun r("selection");
        e2e::Finished run = r.run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}
