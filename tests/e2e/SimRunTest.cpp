/*
 * Starts busgame-sim as a child process, once or more for each test, and checks what it leaves
 * behind: exit code, error output, JSON trace and saved progress. The fixture gives each test its
 * own temporary folder, where scripts, scene roots and the data folder are laid out before the
 * run. Most tests run to the end, turn the captured output into trace lines and look for events
 * and their times; the kill test reads a live run instead. What lasts from one run to the next is
 * in the data folder, so runs of one test that share it see each other's progress.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Every path a test writes to lies under `dir`, so tests don't see each other's saves and TearDown
// needs to remove only that one folder.
class SimRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes running side by side apart, and the test name does
        // the same for the tests within one process.
        dir = fs::temp_directory_path() /
              ("busgame-e2e-" + std::to_string(getpid()) + "-" + info->name());
        // A folder of the same name can be left by an earlier process that ended before its
        // TearDown; its save would change the run counts the tests expect.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Only the path is formed here. The folder isn't created, so a test starts with no saved
        // progress unless it puts some there itself.
        data = (dir / "data").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // `name` may hold subfolders, which are made as needed: "data/progress.db" lands in the data
    // folder. The stream is a temporary, so the file is closed before the path is returned, and
    // the path can go straight into an argument list.
    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // Binary mode keeps the text byte for byte. A file that can't be opened gives an empty string,
    // not an error.
    static std::string sourceFile(const std::string& rel) {
        std::ifstream in(fs::path(BUSGAME_SOURCE_ROOT) / rel, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A --root of its own: the given scene list and Demo.json text, and an empty assets/.
    std::string makeRoot(const std::string& list, const std::string& demo) {
        // Every call writes to the same root/ folder, so a second call in a test replaces the
        // scene files of the first.
        write("root/scenes/scenes.json", list);
        write("root/scenes/Demo.json", demo);
        fs::create_directories(dir / "root" / "assets");
        return (dir / "root").string();
    }

    // A --root whose Demo.json is a link to /dev/zero.
    std::string zeroRoot() {
        write("zero/scenes/scenes.json", "{\"scenes\": [\"Demo\"]}");
        // /dev/zero never ends, so a runner that simply read the scene to its end would hang here.
        // The folder is apart from makeRoot()'s, so both can stand in one table of cases.
        fs::create_symlink("/dev/zero", dir / "zero" / "scenes" / "Demo.json");
        return (dir / "zero").string();
    }

    e2e::Finished run(std::vector<std::string> args) { return e2e::runSim(args, dir.string()); }

    // The "text" of every log line of a trace, in order.
    static std::vector<json> logs(const std::vector<json>& trace) {
        // The whole line objects are copied, not just their texts, so a caller picks the field it
        // needs.
        std::vector<json> out;
        for (auto& l : trace)
            if (l["event"] == "log") out.push_back(l);
        return out;
    }
    // The first log line whose text is exactly `text`, so "tick 1" doesn't match "tick 10"; null
    // when there is none. The pointer leads into `trace` and is good only while that vector lives
    // unchanged. The event is compared first because a const json must not be asked for a key it
    // lacks.
    static const json* findLog(const std::vector<json>& trace, const std::string& text) {
        for (auto& l : trace)
            if (l["event"] == "log" && l["text"] == text) return &l;
        return nullptr;
    }

    fs::path dir;
    std::string data;
};

} // namespace

TEST_F(SimRunTest, DemoSceneWakesStartsAndRunsItsSequencesInBothClocks) {
    // With ticks due just after 1, 2, 3 and 4 seconds, 3.5 seconds leaves room for exactly three
    // on each clock.
    e2e::Finished f = run({"--scene", "Demo", "--data-dir", data, "--trace", "-", "--seconds", "3.5"});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(f.err, "");
    std::vector<json> trace = e2e::traceLines(f.out);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front()["event"], "scene_load");
    EXPECT_EQ(trace.front()["scene"], "Demo");

    std::vector<std::string> texts;
    for (auto& l : logs(trace)) texts.push_back(l["text"]);
    // Every wake before any start, then the per-frame and timed work.
    std::vector<std::string> head(texts.begin(), texts.begin() + std::min<size_t>(4, texts.size()));
    // The copy above takes at most four texts, so a run that logs fewer fails this comparison
    // instead of reading past the end.
    EXPECT_EQ(head, (std::vector<std::string>{"DemoSpinner wake", "DemoBeacon wake", "DemoSpinner start",
                                              "DemoBeacon start, run 1"}));
    for (int i = 1; i <= 3; ++i) {
        const json* g = findLog(trace, "DemoBeacon game tick " + std::to_string(i));
        const json* r = findLog(trace, "DemoBeacon real tick " + std::to_string(i));
        ASSERT_TRUE(g && r) << "tick " << i;
        // Tick 1 is due at 1 + 1/60, about 1.0167 s. The tolerance of a millisecond is far below a
        // frame of 1/60 s, so a tick that slips by one frame fails.
        EXPECT_NEAR(double((*g)["t"]), i + 1.0 / 60, 1e-3); // started in frame 1
        EXPECT_NEAR(double((*r)["rt"]), i + 1.0 / 60, 1e-3);
    }
    EXPECT_EQ(findLog(trace, "DemoBeacon game tick 4"), nullptr);

    int writes = 0;
    for (auto& l : trace)
        if (l["event"] == "store_write") {
            ++writes;
            EXPECT_EQ(l["key"], "DemoRuns");
            EXPECT_EQ(l["value"], 1);
        }
    // Counted as well as checked in the loop, since the loop's checks would pass on a trace with
    // no write at all.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(trace.back()["event"], "run_end");
    EXPECT_EQ(trace.back()["exit"], 0);
    EXPECT_EQ(trace.back()["reason"], "seconds");
    EXPECT_NEAR(double(trace.back()["rt"]), 3.5, 1e-6);
}

TEST_F(SimRunTest, TimeScaleZeroFreezesGameTimeWaitsButNotRealTimeWaits) {
    // The script's times run on the real clock: with game time standing still from 0.5 s, a resume
    // set for 2.5 s of game time would never come.
    std::string script = write("pause.script", "# pause half a second in, resume at 2.5 s\n"
                                               "at 0.5 timescale 0\n"
                                               "at 2.5 timescale 1\n");
    e2e::Finished f = run({"--scene", "Demo", "--data-dir", data, "--trace", "-", "--seconds", "3.5", "--script", script});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    std::vector<json> trace = e2e::traceLines(f.out);

    int scaleChanges = 0;
    for (auto& l : trace)
        if (l["event"] == "time_scale") ++scaleChanges;
    EXPECT_EQ(scaleChanges, 2);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(findLog(trace, "DemoBeacon real tick " + std::to_string(i))) << i;
    // Game time stood at 0.5 s for two real seconds: the first game tick comes two seconds late.
    const json* g1 = findLog(trace, "DemoBeacon game tick 1");
    ASSERT_TRUE(g1);
    EXPECT_NEAR(double((*g1)["rt"]), 3 + 1.0 / 60, 1e-3);
    EXPECT_NEAR(double((*g1)["t"]), 1 + 1.0 / 60, 1e-3);
    // Of 3.5 real seconds two were paused, so the game clock ends at 1.5 s, short of the 2 + 1/60
    // s the second tick needs.
    EXPECT_EQ(findLog(trace, "DemoBeacon game tick 2"), nullptr);
    EXPECT_NEAR(double(trace.back()["t"]), 1.5, 1e-6);
}

TEST_F(SimRunTest, WithoutSceneItStartsAtListPositionZero) {
    // "Other" is listed but has no scene file in this root; the run must still succeed, as only
    // the scene at position 0 is started.
    std::string root = makeRoot("{\"scenes\": [\"Demo\", \"Other\"]}", sourceFile("scenes/Demo.json"));
    e2e::Finished f = run({"--root", root, "--data-dir", data, "--trace", "-", "--seconds", "0.1"});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    std::vector<json> trace = e2e::traceLines(f.out);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front()["scene"], "Demo");
    EXPECT_EQ(trace.front()["index"], 0);
}

TEST_F(SimRunTest, BadInputExitsWithTwoAndOneMessage) {
    std::string demo = sourceFile("scenes/Demo.json");
    std::string misspelt = demo;
    // 16 is the length of the correct name; the replacement is one letter shorter. Should the
    // field disappear from Demo.json, find() gives npos and replace() throws, so the test can't go
    // on with an unspoilt scene.
    misspelt.replace(misspelt.find("degreesPerSecond"), 16, "degreesPerSecnd");
    struct Case {
        std::string name;
        std::vector<std::string> args;
        std::string message;
    };
    // Building the table already writes every script, settings file and root, before the first
    // case runs, so the file names must differ from case to case. A message is the part of the
    // error line to look for; many leave out the temporary path before it.
    std::vector<Case> cases = {
        {"unknown option", {"--frobnicate"}, "busgame-sim: unknown option '--frobnicate'"},
        {"bad number", {"--seconds", "2s"}, "busgame-sim: --seconds: '2s' is not a number of seconds"},
        {"bad script line",
         {"--scene", "Demo", "--script", write("bad.script", "at 0 key engine\nat 1 hold throttle 2\n")},
         "bad.script:2: throttle is between 0 and 1, not 2"},
        {"script names no object",
         {"--scene", "Demo", "--script", write("press.script", "at 0.5 press Skip\n")},
         "press.script:1: no object named 'Skip' in the running scenes"},
        {"level outside the scene", {"--scene", "GamePlay", "--level", "10"},
         "busgame-sim: --level 10: scene 'GamePlay' has levels 0 to 9"},
        {"bus outside the scene", {"--scene", "GamePlay", "--bus", "4"}, "busgame-sim: --bus 4: scene 'GamePlay' has buses 0 to 3"},
        {"paint variant outside the coin course", {"--scene", "SampleScene2", "--bus", "3"},
         "busgame-sim: --bus 3: scene 'SampleScene2' has buses 0 to 2"},
        {"level outside the coin course", {"--scene", "SampleScene2", "--level", "10"},
         "busgame-sim: --level 10: scene 'SampleScene2' has levels 0 to 9"},
        {"trace to a full disk", {"--scene", "Demo", "--trace", "/dev/full"},
         "busgame-sim: --trace: the trace could not be written (a full disk or a closed pipe)"},
        {"script is a folder", {"--scene", "Demo", "--script", data}, "cannot read the script: a folder, not a file"},
        {"ads number beyond a double", {"--scene", "Demo", "--ads", write("huge.json", "{\"fillRate\": 1e400}")},
         "huge.json: not JSON"},
        {"ads is a device", {"--scene", "Demo", "--ads", "/dev/zero"}, "--ads /dev/zero: a device, not a regular file"},
        {"ads is a folder", {"--scene", "Demo", "--ads", data}, ": a folder, not a file"},
        {"scene file is a link to a device", {"--scene", "Demo", "--root", zeroRoot()},
         "scenes/Demo.json: a device, not a regular file"},
        {"misspelt field", {"--scene", "Demo", "--root", makeRoot("{\"scenes\": [\"Demo\"]}", misspelt)},
         "scenes/Demo.json"},
        {"unknown scene", {"--scene", "Nowhere"}, "busgame-sim: --scene: no scene named 'Nowhere'"},
        {"autopilot without a driving line", {"--scene", "Demo", "--autopilot"},
         "busgame-sim: --autopilot: scene 'Demo' has no driving line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        // Added here so that no case falls back on a save folder outside the test's own. The cases
        // share this one folder.
        args.insert(args.end(), {"--data-dir", data});
        e2e::Finished f = run(args);
        EXPECT_EQ(f.exitCode, 2);
        EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
        EXPECT_EQ(f.err.rfind("busgame-sim: ", 0), 0u) << f.err;
        // Exactly one line break: a second message, or usage text after the first, would fail the
        // case.
        EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << f.err;
    }

    // The misspelt field is named with its object and component, and the truncated file with
    // its place; neither run got as far as saving anything.
    std::string root = makeRoot("{\"scenes\": [\"Demo\"]}", misspelt);
    e2e::Finished f = run({"--scene", "Demo", "--root", root, "--data-dir", data, "--trace", "-"});
    EXPECT_NE(f.err.find("degreesPerSecnd"), std::string::npos) << f.err;
    EXPECT_NE(f.err.find("DemoSpinner"), std::string::npos) << f.err;
    // Half of the file is JSON cut off in the middle. It goes into the same root and so replaces
    // the misspelt scene, which has had its run by now.
    root = makeRoot("{\"scenes\": [\"Demo\"]}", demo.substr(0, demo.size() / 2));
    f = run({"--scene", "Demo", "--root", root, "--data-dir", data, "--trace", "-"});
    EXPECT_EQ(f.exitCode, 2);
    EXPECT_NE(f.err.find("scenes/Demo.json"), std::string::npos) << f.err;
    EXPECT_EQ(f.out.find("store_write"), std::string::npos);
}

TEST_F(SimRunTest, AStoreWriteCommittedBeforeKillNineIsThereOnTheNextStart) {
    // Frame of the DemoRuns write, or -1 while it hasn't been seen.
    int64_t writeFrame = -1;
    {
        // The length is far beyond what the test needs, so the run can't finish by itself and save
        // on a regular exit before the kill.
        e2e::LiveSim sim({"--scene", "Demo", "--data-dir", data, "--trace", "-", "--seconds", "100000"});
        std::string line;
        while (sim.readLine(line)) {
            json l = json::parse(line);
            if (l["event"] == "store_write" && l["key"] == "DemoRuns") {
                EXPECT_EQ(l["value"], 1);
                writeFrame = l["frame"];
            }
            // A line of a later frame means the write's frame has ended, and with it the commit.
            if (writeFrame >= 0 && int64_t(l["frame"]) > writeFrame) break;
        }
        // readLine() also ends the loop when the output ends; -1 then tells that no write was
        // seen.
        ASSERT_GE(writeFrame, 0) << "the run ended before its store write";
        sim.killHard();
        EXPECT_EQ(sim.wait(), -SIGKILL); // killed in the middle of its run, not finished
    }
    e2e::Finished f = run({"--scene", "Demo", "--data-dir", data, "--trace", "-", "--seconds", "0.1"});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    bool sawSecondRun = false;
    // The second run can write 2 only if it read the 1 that the killed run had committed. Each
    // DemoRuns write sets the flag anew, so the last one decides.
    for (auto& l : e2e::traceLines(f.out))
        if (l["event"] == "store_write" && l["key"] == "DemoRuns") sawSecondRun = l["value"] == 2;
    EXPECT_TRUE(sawSecondRun) << f.out;
}

TEST_F(SimRunTest, ADamagedSaveIsKeptAsideWithANoticeAndTheRunGoesOn) {
    // These bytes lack the header every SQLite database begins with, so the file is there but
    // can't be opened as a store.
    write("data/progress.db", std::string(4096, 'x'));
    e2e::Finished f = run({"--scene", "Demo", "--data-dir", data, "--trace", "-", "--seconds", "0.1"});
    EXPECT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << f.err;
    EXPECT_NE(f.err.find("progress.db.corrupt-1"), std::string::npos) << f.err;
    EXPECT_TRUE(fs::exists(fs::path(data) / "progress.db.corrupt-1"));
    EXPECT_NE(f.out.find("\"key\":\"DemoRuns\""), std::string::npos); // a fresh store, counting from 1
}

// A scenario a tester writes: the autopilot plays route level 0 (it completes about 57 s in),
// the run goes on past the outcome, and the script checks the reward, the panel and its "Next".
TEST_F(SimRunTest, AScriptOfExpectationsChecksARouteLevelPlayedByTheAutopilot) {
    {
        // The inner block ends this store's life before the runner opens the same file.
        auto store = rt::SqliteStore::open((fs::path(data) / "progress.db").string());
        store->write("Cash", 1234);
        store->commit();
    }
    std::string script = write("level0.script", "# Before the level: nothing decided, nothing paid, no panel.\n"
                                                "at 0 expect outcome none\n"
                                                "at 0 expect store Cash 1234\n"
                                                "at 0 expect active Canvas/CompletePanel false\n"
                                                "# After it: paid, and the complete panel says so.\n"
                                                "at 61 expect outcome completed\n"
                                                "at 61 expect store Cash 6234\n"
                                                "at 61 expect active Canvas/CompletePanel true\n"
                                                "at 61 expect text Canvas/CompletePanel/Reward \"+ $5000\"\n"
                                                "at 61 press Canvas/CompletePanel/Next\n"
                                                "at 62 expect store isNext 1\n");
    // The run lasts six seconds past the outcome, which must reach the script's last line at 62 s.
    // The level therefore has to complete between about 56 s and 61 s: at 57 s the run ends at 63
    // s, whereas at 55 s it would end at 61 s and miss that line.
    e2e::Finished f = run({"--scene", "GamePlay", "--level", "0", "--bus", "0", "--autopilot", "--after-outcome", "6",
                           "--data-dir", data, "--trace", "-", "--script", script});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(f.err, "");
    std::vector<json> trace = e2e::traceLines(f.out);
    std::vector<int> held;
    long outcome = -1, next = -1, reload = -1;
    for (long i = 0; i < long(trace.size()); ++i) {
        const json& l = trace[i];
        if (l["event"] == "expect") {
            EXPECT_EQ(l["ok"], true) << l.dump();
            held.push_back(l["line"]);
        }
        if (l["event"] == "outcome" && outcome < 0) outcome = i;
        if (l["event"] == "click" && l["button"] == "Canvas/CompletePanel/Next") next = i;
        // The trace has a scene_load from the start of the run too; only the first one after the
        // click on Next counts.
        if (l["event"] == "scene_load" && next >= 0 && reload < 0) reload = i;
    }
    // Line numbers in the script file, with comments counted: 1 and 5 are comments and 10 is the
    // press, so the eight expectations are the rest. A skipped or repeated one shows up here.
    EXPECT_EQ(held, (std::vector<int>{2, 3, 4, 6, 7, 8, 9, 11}));
    ASSERT_GE(outcome, 0);
    EXPECT_LT(double(trace[outcome]["rt"]), 61) << "the level now completes too late for the script's times";
    EXPECT_GT(next, outcome);
    EXPECT_GT(reload, next) << "Next goes on to the next scene";
    EXPECT_EQ(trace.back()["event"], "run_end");
    EXPECT_EQ(trace.back()["reason"], "outcome");
    EXPECT_NEAR(double(trace.back()["rt"]) - double(trace[outcome]["rt"]), 6, 1e-6);
}

TEST_F(SimRunTest, AFailedExpectationEndsTheRunWithOneNamingLineExpectedAndFound) {
    // In a fresh data folder DemoRuns is 1 after the start, so the first line holds and the second
    // must fail. The stop at 2 s ends the run if the failure doesn't.
    std::string script = write("runs.script", "at 0.5 expect store DemoRuns 1\n"
                                              "at 1 expect store DemoRuns 2\n"
                                              "at 2 stop\n");
    e2e::Finished f = run({"--scene", "Demo", "--data-dir", data, "--trace", "-", "--script", script});
    EXPECT_EQ(f.exitCode, 1);
    EXPECT_EQ(f.err, "busgame-sim: " + script + ":2: expect store DemoRuns: expected 2, found 1\n");
    std::vector<json> trace = e2e::traceLines(f.out);
    ASSERT_GE(trace.size(), 2u);
    // The last line but one, directly before run_end; the size check above makes this index valid.
    const json& failed = trace.end()[-2];
    EXPECT_EQ(failed["event"], "expect");
    EXPECT_EQ(failed["line"], 2);
    EXPECT_EQ(failed["ok"], false);
    EXPECT_EQ(failed["expected"], 2);
    EXPECT_EQ(failed["actual"], 1);
    EXPECT_EQ(trace.back()["event"], "run_end");
    EXPECT_EQ(trace.back()["exit"], 1);
    EXPECT_EQ(trace.back()["reason"], "expect");
    // Ended at the failed line's own time, not at the stop a second later.
    EXPECT_NEAR(double(trace.back()["rt"]), 1, 1e-6);
}
