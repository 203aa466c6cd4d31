// The front end through the real busgame-sim from scene-list position 0 with an empty save:
// the two loading screens, the main menu, the mode, the garage, a level started from its level
// selection and played by the autopilot, "Next", and the level selection again with the next
// level open and the pay shown. Also a purchase killed with kill -9 in the frame after it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "frontend/Modes.h"
#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

// A row in a failure message: its button.
static void PrintTo(const Mode& m, std::ostream* os) { *os << m.button; }

namespace {

// The modes are the game's rows (frontend/Modes.h); each is played here from the front end, so
// a row whose scene is not in the scene list fails. What level 0 pays is the mode's own rule:
// cash, or -1 for a mode that pays by what the level collects (checked above 0).
const std::map<std::string, int> kPayForLevelZero = {{"M1", 5000}, {"M2", 2500}, {"M3", -1}};
const char* const kNextButton = "Canvas/CompletePanel/Next"; // on every level's complete panel

// The front end is up 5 s after the start (2 s + 3 s of loading screens); a level's scene
// loads 6 s after its button.
constexpr double kMenuUp = 5.5;
constexpr double kReturnToMenu = 6.5; // "Next" -> position 0 -> 2 -> 1, with a frame to spare

bool inSceneList(const std::string& scene) {
    std::ifstream in(std::string(BUSGAME_SOURCE_ROOT) + "/scenes/scenes.json");
    json list = json::parse(in);
    for (const auto& s : list["scenes"])
        if (s == scene) return true;
    return false;
}

std::map<std::string, long long> readTable(const std::string& store) {
    std::map<std::string, long long> table;
    sqlite3* db = nullptr;
    sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM progress", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        table[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int64(s, 1);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return table;
}

class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : test)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("busgame-frontend-" + std::to_string(getpid()) + "-" + test);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    std::string data(const std::string& name) {
        fs::remove_all(dir / name);
        return (dir / name).string();
    }

    fs::path dir;
};

// From position 0 through the menus to the first level of the mode, with what each screen shows.
std::string toLevelZero(const Mode& m) {
    std::ostringstream s;
    s << "at " << kMenuUp << " expect active Canvas/MainCanvas true\n"
      << "at " << kMenuUp << " expect text Canvas/Cash \"$0\"\n"
      << "at 6 press Canvas/MainCanvas/Play\n"
      << "at 6.5 expect active Canvas/ModePanal true\n"
      << "at 6.5 press Canvas/ModePanal/" << m.button << "\n"
      << "at 7 expect active Canvas/CarSelection true\n"
      << "at 7 expect active Canvas/CarSelection/Buy false\n"
      << "at 7.5 press Canvas/CarSelection/Select\n"
      << "at 8 expect active Canvas/" << m.levelPanel << " true\n"
      << "at 8 press Canvas/" << m.levelPanel << "/1\n" // locked: refused
      << "at 8.5 expect active Canvas/LoadingPanel false\n"
      << "at 8.5 press Canvas/" << m.levelPanel << "/0\n"
      << "at 9 expect active Canvas/LoadingPanel true\n";
    return s.str();
}

class FrontEndRoadTest : public FrontEndTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(FrontEndRoadTest, FromPositionZeroThroughTheMenusToALevelAndBackWithTheNextLevelOpen) {
    const Mode& m = GetParam();
    ASSERT_TRUE(inSceneList(m.scene)) << m.button << ": its scene " << m.scene << " is not in the scene list";
    ASSERT_EQ(kPayForLevelZero.count(m.button), 1u) << m.button << ": say what its level 0 pays in kPayForLevelZero";
    const int pay = kPayForLevelZero.at(m.button);
    const std::vector<std::string> common = {"--autopilot", "--seconds", "400", "--trace", "-"};

    // A first run tells when the autopilot completes the level (the runs repeat exactly).
    std::vector<std::string> args = {"--data-dir", data("first"), "--script", write("first.script", toLevelZero(m))};
    args.insert(args.end(), common.begin(), common.end());
    e2e::Finished first = e2e::runSim(args, dir.string());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    double completed = -1;
    std::optional<int> best; // the level's first best, written as it completes
    std::vector<std::string> scenes;
    for (const json& l : e2e::traceLines(first.out)) {
        if (l["event"] == "scene_load") scenes.push_back(l["scene"]);
        if (l["event"] == "outcome" && l["result"] == "completed") completed = l["rt"];
        if (l["event"] == "store_write" && l["key"] == m.BestKey(0)) best = l["value"].get<int>();
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "Loading", "FrontEnd", m.scene}));
    ASSERT_GT(completed, 0);
    ASSERT_TRUE(best) << m.button << ": no " << m.BestKey(0) << " written at the completion";

    // The same run, on past the completion: "Next", and the level selection that it opens.
    const double next = std::ceil(completed) + 1, back = next + kReturnToMenu;
    std::ostringstream s;
    s << toLevelZero(m) << "at " << next << " press " << kNextButton << "\n"
      << "at " << back << " expect active Canvas/MainCanvas false\n"
      << "at " << back << " expect active Canvas/" << m.levelPanel << " true\n"
      << "at " << back << " expect store " << m.nextFlag << " 0\n";
    if (pay > 0)
        s << "at " << back << " expect store Cash " << pay << "\n"
          << "at " << back << " expect text Canvas/Cash \"$" << pay << "\"\n";
    s << "at " << back << " expect store " << m.unlockKey << " 1\n"
      << "at " << back << " expect store " << m.BestKey(0) << " " << *best << "\n"
      << "at " << back << " expect text Canvas/" << m.levelPanel << "/0/Best \"" << m.bestText(*best) << "\"\n"
      << "at " << back + 0.5 << " press Canvas/" << m.levelPanel << "/1\n"
      << "at " << back + 1 << " expect active Canvas/LoadingPanel true\n"
      << "at " << back + 1 << " stop\n";
    const std::string secondData = data("second");
    args = {"--data-dir", secondData, "--script", write("second.script", s.str()), "--after-outcome",
            std::to_string(back + 2 - completed)};
    args.insert(args.end(), common.begin(), common.end());
    e2e::Finished second = e2e::runSim(args, dir.string());
    EXPECT_EQ(second.exitCode, 0) << second.err;
    scenes.clear();
    for (const json& l : e2e::traceLines(second.out)) {
        if (l["event"] == "scene_load") scenes.push_back(l["scene"]);
        if (l["event"] == "press_refused") {
            EXPECT_EQ(l.value("button", ""), "Canvas/" + std::string(m.levelPanel) + "/1") << l.dump();
        }
        if (l["event"] == "run_end") {
            EXPECT_EQ(l["reason"], "stop");
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "Loading", "FrontEnd", m.scene, "Splash", "Loading", "FrontEnd"}));
    auto saved = readTable(secondData + "/progress.db");
    EXPECT_EQ(saved[m.unlockKey], 1);
    EXPECT_EQ(saved["Levels_no"], 1);
    EXPECT_EQ(saved[m.BestKey(0)], *best) << "the best is on disk";
    if (pay < 0) {
        EXPECT_GT(saved["Cash"], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, FrontEndRoadTest, ::testing::ValuesIn(Modes::All()),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.button); });

// A purchase is the ownership flag and the lower cash together: killed at any line from the
// click to the frame after it, the save holds both or neither, and both once that frame runs.
TEST_F(FrontEndTest, APurchaseKilledRightAfterItsClickIsOnDiskWholeOrNotAtAll) {
    const std::string script = write("buy.script", "at 6 press Canvas/MainCanvas/Play\n"
                                                   "at 6.5 press Canvas/ModePanal/M1\n"
                                                   "at 7 press Canvas/CarSelection/Right\n"
                                                   "at 9 press Canvas/CarSelection/Buy\n");
    auto args = [&](const std::string& folder) {
        auto s = rt::SqliteStore::open(folder + "/progress.db");
        s->write("Cash", 8000); // MidiBus costs this much
        s->commit();
        return std::vector<std::string>{"--data-dir", folder, "--script", script, "--seconds", "12", "--trace", "-"};
    };
    // The reference run: the lines of the purchase and of the frame after it.
    std::string folder = data("reference");
    e2e::Finished reference = e2e::runSim(args(folder), dir.string());
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    std::vector<json> lines = e2e::traceLines(reference.out);
    long flag = -1, frameAfter = -1;
    for (long i = 0; i < long(lines.size()); ++i) {
        if (flag < 0 && lines[i]["event"] == "store_write" && lines[i]["key"] == "MidiBusIsUnLock" && lines[i]["value"] == 1)
            flag = i;
        if (flag >= 0 && frameAfter < 0 && lines[i]["frame"] > lines[flag]["frame"]) frameAfter = i;
    }
    ASSERT_GE(flag, 0) << "no purchase in the trace";
    ASSERT_GT(frameAfter, flag);
    EXPECT_EQ(readTable(folder + "/progress.db")["Cash"], 0);

    for (long killAfter = flag - 1; killAfter <= frameAfter; ++killAfter) {
        SCOPED_TRACE("killed after line " + std::to_string(killAfter) + ": " + lines[killAfter].dump());
        folder = data("run");
        {
            e2e::LiveSim sim(args(folder));
            std::string line;
            for (long i = 0; i <= killAfter && sim.readLine(line); ++i) {
            }
            sim.killHard();
            sim.wait();
        }
        auto saved = readTable(folder + "/progress.db");
        const bool owned = saved["MidiBusIsUnLock"] == 1;
        EXPECT_EQ(saved["Cash"], owned ? 0 : 8000) << "half a purchase";
        if (killAfter == frameAfter) {
            EXPECT_TRUE(owned) << "the purchase was flushed in its own frame";
        }
    }
}

// What the player sees of the front end, checked by a script: the menu's two corner banners,
// the garage's camera at the first bus and, after "Right", glided to the next one.
TEST_F(FrontEndTest, AScriptSeesTheMenusBannersAndTheGaragesCamera) {
    const std::string script = write("seen.script", "at 5.5 expect banner top-left true\n"
                                                    "at 5.5 expect banner top-right true\n"
                                                    "at 5.5 expect banner top false\n"
                                                    "at 6 press Canvas/MainCanvas/Play\n"
                                                    "at 6.5 press Canvas/ModePanal/M1\n"
                                                    "at 7 expect position MainCam -9 3.5 11\n"
                                                    "at 7 press Canvas/CarSelection/Right\n"
                                                    "at 9.5 expect position MainCam 10 3.5 11\n"
                                                    "at 9.5 stop\n");
    e2e::Finished f = e2e::runSim({"--data-dir", data("data"), "--script", script, "--trace", "-"}, dir.string());
    ASSERT_EQ(f.exitCode, 0) << f.err;
    std::vector<double> restedAt;
    for (const json& l : e2e::traceLines(f.out))
        if (l["event"] == "camera" && l["object"] == "MainCam") restedAt.push_back(l["x"]);
    EXPECT_EQ(restedAt, (std::vector<double>{-9, 10}));
}

// The main menu's page buttons in a headless run: the addresses are in the trace, and no opener
// program runs (one first on the PATH would leave a file behind).
TEST_F(FrontEndTest, ThePageButtonsHeadlessTraceTheAddressesAndStartNoBrowser) {
    const std::string opened = (dir / "opened").string();
    write("xdg-open", "#!/bin/sh\necho \"$1\" >> " + opened + "\n");
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string path = getenv("PATH");
    setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
    const std::string script = write("pages.script", "at 6 press Canvas/MainCanvas/Rate\n"
                                                     "at 6 press Canvas/MainCanvas/PP\n"
                                                     "at 6 press Canvas/MainCanvas/More\n"
                                                     "at 6.5 stop\n");
    e2e::Finished f = e2e::runSim({"--data-dir", data("data"), "--script", script, "--trace", "-"}, dir.string());
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(f.exitCode, 0) << f.err;
    int addresses = 0;
    for (const json& l : e2e::traceLines(f.out)) addresses += l["event"] == "open_url";
    EXPECT_EQ(addresses, 3);
    EXPECT_FALSE(fs::exists(opened));
}

} // namespace
