// What the level scenes tell the player at a level's ends and at its start, through the real
// busgame-sim binary on the real scenes:
//
//   failed reasons    every way a level fails, played out, shows its reason under "Level failed"
//   coin pay          the coin course's complete panel shows what the coins paid, the pay itself
//   opening cards     the hurdle card goes a few seconds after the engine starts; the coin card
//                     rides with the count-down; both in the level's words
//   words per input   every opening panel names keys on a desktop and touches on a touch screen
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "levels/LevelEnd.h"
#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A scratch folder with an empty data folder, a script and a trace.
struct Scratch {
    explicit Scratch(const std::string& name)
        : dir(fs::temp_directory_path() / ("busgame-ends-" + std::to_string(getpid()) + "-" + name)) {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    ~Scratch() { fs::remove_all(dir); }

    e2e::Finished run(std::vector<std::string> args, const std::string& script) {
        std::ofstream(dir / "run.script") << script;
        std::vector<std::string> all = {"--data-dir", (dir / "data").string(), "--trace", (dir / "trace.jsonl").string(),
                                        "--script", (dir / "run.script").string()};
        all.insert(all.end(), args.begin(), args.end());
        return e2e::runSim(all, dir.string());
    }
    std::vector<json> lines() const { return e2e::traceLines(slurp(dir / "trace.jsonl")); }
    // Every expectation of the script held, and there were `count` of them.
    void expectAllHeld(size_t count, const std::string& err) const {
        size_t seen = 0;
        for (const json& e : lines())
            if (e["event"] == "expect") {
                EXPECT_TRUE(e["ok"].get<bool>()) << e.dump();
                ++seen;
            }
        EXPECT_EQ(seen, count) << err;
    }

    fs::path dir;
};

struct FailCase {
    const char* name;
    std::vector<std::string> args;
    std::string script; // plays the level into its failure (and may check the way there)
    double at;
    const char* reason;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FailedReasons : public ::testing::TestWithParam<FailCase> {};

} // namespace

TEST_P(FailedReasons, TheFailedPanelSaysWhy) {
    const FailCase& c = GetParam();
    Scratch s(c.name);
    const std::string at = "at " + std::to_string(c.at) + " ";
    e2e::Finished run =
        s.run(c.args, c.script + at + "expect outcome failed\n" + at + "expect active Canvas/FailedPanel true\n" + at +
                          "expect text Canvas/FailedPanel/Reason \"" + c.reason + "\"\n" + at + "stop\n");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    size_t own = 0; // the case's own checks on the way
    for (size_t at = c.script.find("expect"); at != std::string::npos; at = c.script.find("expect", at + 1)) ++own;
    s.expectAllHeld(3 + own, run.err);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedReasons,
    ::testing::Values(
        // The count-down of a route level runs out with the bus standing at its start.
        FailCase{"TimeUp", {"--scene", "GamePlay", "--level", "0", "--seconds", "420"}, "at 0 press Skip\n", 407,
                 LevelEnd::kTimeUp},
        // Level 6 starts with 12 units in the tank: full throttle against a wall burns them in
        // two minutes, and the bus stands dry until the time runs out.
        FailCase{"OutOfFuel",
                 {"--scene", "GamePlay", "--level", "6", "--seconds", "420"},
                 "at 0 press Skip\nat 0.5 key engine\nat 2 hold steering 1\nat 2 hold throttle 1\n"
                 "at 130 expect active Canvas/FailedPanel false\n",
                 407, LevelEnd::kOutOfFuel},
        // Straight down level 2's slalom the bus knocks the pylons over one after another.
        FailCase{"ThirdHit", {"--scene", "SampleScene1", "--level", "2", "--bus", "1"}, "at 2 hold throttle 0.4\n", 30,
                 LevelEnd::kThirdHit},
        // Level 3 races the van; a bus that never drives loses the race.
        FailCase{"RivalFirst", {"--scene", "SampleScene1", "--level", "3"}, "", 100, LevelEnd::kRivalFirst},
        // Level 0 of the coin course: off the road to the right, past the first checkpoint.
        FailCase{"Water",
                 {"--scene", "SampleScene2", "--level", "0", "--seed", "0"},
                 "at 7 hold throttle 0.5\nat 18 hold steering 1\nat 20 release steering\nat 20 release throttle\n"
                 "at 20 hold brake 1\n",
                 22, LevelEnd::kInTheWater}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoinCoursePay, TheCompletePanelShowsWhatTheCoinsPaidAndThatIsThePay) {
    Scratch s("pay");
    {
        auto store = rt::SqliteStore::open((s.dir / "data" / "progress.db").string());
        store->write("Cash", 1000);
        store->flush();
    }
    // Level 1 completes in about 79 s with 120 on the coin counter.
    e2e::Finished run = s.run({"--scene", "SampleScene2", "--level", "1", "--autopilot", "--after-outcome", "100"},
                              "at 95 expect outcome completed\n"
                              "at 95 expect text Canvas/CompletePanel/Reward \"Cash: twice your coins\"\n"
                              "at 95 expect text Canvas/CompletePanel/Earned \"+ $240 for 120 coins\"\n"
                              "at 95 expect text Canvas/Hud/CoinBox/CoinLabel 120\n"
                              "at 95 expect store Cash 1240\n"
                              "at 95 stop\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    s.expectAllHeld(5, run.err);
}

TEST(OpeningCards, TheHurdleCardGoesThreeSecondsAfterTheEngineStartsTheCoinCardRidesWithTheCountDown) {
    Scratch hurdle("hurdlecard");
    e2e::Finished run = hurdle.run({"--scene", "SampleScene1", "--level", "3"},
                                   "at 0 expect active Canvas/OpeningPanel true\n"
                                   "at 4.4 expect active Canvas/OpeningPanel true\n"
                                   "at 4.6 expect active Canvas/OpeningPanel false\n"
                                   "at 4.6 stop\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    hurdle.expectAllHeld(3, run.err);

    Scratch coins("coincard");
    run = coins.run({"--scene", "SampleScene2", "--level", "0"},
                    "at 2.9 expect active Canvas/CountDown/OpeningPanel false\n"
                    "at 3.1 expect active Canvas/CountDown/OpeningPanel true\n"
                    "at 6.9 expect active Canvas/CountDown/OpeningPanel true\n"
                    "at 7.1 expect active Canvas/CountDown/OpeningPanel false\n"
                    "at 7.1 stop\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    coins.expectAllHeld(4, run.err);
}

namespace {

json sceneFile(const std::string& name) {
    std::ifstream in(fs::path(BUSGAME_SOURCE_ROOT) / "scenes" / (name + ".json"));
    return json::parse(in);
}

// The object at `path` (names joined by "/") among `objects`, or null.
const json* objectAt(const json& objects, const std::string& path) {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (const json& o : objects)
        if (o.value("name", "") == head) {
            if (slash == std::string::npos) return &o;
            return o.contains("children") ? objectAt(o["children"], path.substr(slash + 1)) : nullptr;
        }
    return nullptr;
}

const json& component(const json& object, const std::string& type) {
    for (const json& c : object["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on " + object.value("name", ""));
}

bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

} // namespace

// Each level's opening panel names keys on a desktop and touches on a touch screen (the label's
// touch words), and the courses' goals are the levels' own.
TEST(OpeningCards, KeysOnADesktopTouchesOnATouchScreenAndEachLevelsGoal) {
    struct Keys {
        const char* scene;
        const char* path;
    };
    for (const Keys& k : {Keys{"GamePlay", "Canvas/InstructionPanel/Keys"}, Keys{"SampleScene1", "Canvas/OpeningPanel/Keys"},
                          Keys{"SampleScene2", "Canvas/CountDown/OpeningPanel/Keys"}}) {
        const json scene = sceneFile(k.scene);
        const json* keys = objectAt(scene["objects"], k.path);
        ASSERT_NE(keys, nullptr) << k.scene << " " << k.path;
        const json& fields = component(*keys, "Text");
        const std::string desk = fields.value("text", ""), touch = fields.value("touchText", "");
        SCOPED_TRACE(std::string(k.scene) + ": " + desk + " | " + touch);
        EXPECT_TRUE(has(desk, "Arrows") && has(desk, "WASD") && has(desk, "Esc"));
        EXPECT_TRUE(has(touch, "GAS"));
        for (const char* key : {"Arrows", "WASD", "Esc", "Space", "Press", "key"}) EXPECT_FALSE(has(touch, key)) << key;
    }

    // The hurdle goals: the rival van where the level races one (levels 4, 7 and 10), and the
    // engine starting by itself everywhere; the coin goals: the level's own coins.
    const json hurdle = component(*objectAt(sceneFile("SampleScene1")["objects"], "GameManager1"), "GameManager1");
    const json& goals = hurdle["Opening"];
    ASSERT_EQ(goals.size(), 10u);
    for (size_t n = 0; n < goals.size(); ++n) {
        const std::string g = goals[n];
        EXPECT_EQ(has(g, "rival van"), n == 3 || n == 6 || n == 9) << n << ": " << g;
        EXPECT_TRUE(has(g, "2 hits to spare") && has(g, "starts by itself")) << n << ": " << g;
    }
    const json coins = component(*objectAt(sceneFile("SampleScene2")["objects"], "GameManager2"), "GameManager2");
    ASSERT_EQ(coins["Opening"].size(), 10u);
    // Level 1 pays 240 for the 24 coins its autopilot picks up (120 on the counter, the pay test
    // above): its card counts those coins.
    EXPECT_TRUE(has(coins["Opening"][1].get<std::string>(), "24 coins on the road, +5 each"))
        << coins["Opening"][1];
}
