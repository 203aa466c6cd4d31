// The whole game through the real busgame-sim --campaign, as a new player meets it: the prices
// and payouts of the scene data make a campaign that can be finished, a campaign plays every
// level of every mode and buys every bus with the cash its levels pay, it fails naming a level
// that cannot be completed or a bus it can never afford, and a kill -9 at a random moment
// followed by a restart resumes from the saved progress with nothing saved lost.
//
// The campaign runs from an empty save (every level of every mode, about a minute under the
// sanitizers) and from a save late in the game (the last level of each mode, three buses still
// for sale, purchases in between).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "frontend/Modes.h"
#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Table = std::map<std::string, long long>;

// The game's modes (frontend/Modes.h), as the front end offers them, with what this test needs
// besides: the front-end description's bus list its garage sells and what a level pays (the
// mode's own rule). A mode whose level scene is not in the scene list yet is not played (the
// campaign says "not yet").
struct PlayedMode {
    const char* button;
    const char* scene;
    const char* unlockKey;
    const char* garage; // "routeBuses" or "courseBuses"
    int pay;            // cash per completed level; 0: by what the level collects (read from the run)
};
const std::map<std::string, int> kPayPerLevel = {{"M1", 5000}, {"M2", 2500}, {"M3", 0}};

const std::vector<PlayedMode>& allModes() {
    static const std::vector<PlayedMode> modes = [] {
        std::vector<PlayedMode> all;
        for (const Mode& m : Modes::All()) {
            auto pay = kPayPerLevel.find(m.button);
            if (pay == kPayPerLevel.end()) ADD_FAILURE() << m.button << ": say what its levels pay in kPayPerLevel";
            all.push_back({m.button, m.scene, m.unlockKey, m.garage == GarageList::Route ? "routeBuses" : "courseBuses",
                           pay == kPayPerLevel.end() ? 0 : pay->second});
        }
        return all;
    }();
    return modes;
}

json readJson(const std::string& relative) {
    std::ifstream in(std::string(BUSGAME_SOURCE_ROOT) + "/" + relative);
    return json::parse(in);
}

bool inSceneList(const std::string& scene) {
    const json list = readJson("scenes/scenes.json");
    for (const auto& s : list["scenes"])
        if (s == scene) return true;
    return false;
}

struct Bus {
    std::string name;
    int price;
};

// The garages as the front end's builder describes them: the first bus of each is free.
std::map<std::string, std::vector<Bus>> garages() {
    json fe = readJson("tools/scenekit/builders/frontend/front_end.json");
    std::map<std::string, std::vector<Bus>> g;
    for (const char* list : {"routeBuses", "courseBuses"})
        for (const auto& b : fe[list]) g[list].push_back({b["name"], b["price"]});
    return g;
}

int levelCount() { return readJson("tools/scenekit/builders/frontend/front_end.json")["levels"]; }

std::vector<const PlayedMode*> playableModes() {
    std::vector<const PlayedMode*> modes;
    for (const PlayedMode& m : allModes())
        if (inSceneList(m.scene)) modes.push_back(&m);
    return modes;
}

Table readTable(const std::string& store) {
    Table table;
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

std::vector<json> campaignLines(const std::string& trace, const char* step) {
    std::vector<json> lines;
    for (const json& l : e2e::traceLines(trace))
        if (l["event"] == "campaign" && l["step"] == step) lines.push_back(l);
    return lines;
}

// A save to start from: the keys written as the game writes them.
struct Save {
    const char* name;
    Table keys; // empty: a new player
};

// The last level of each mode left, the cheapest bus of each garage owned besides the free one,
// and cash for two purchases at once in the route garage and one more after the last levels.
// Bests of those last levels from earlier plays: the whole clock left and more coins than the
// level holds, which no drive beats, and no hits to spare, which any completion beats.
const Save kLateSave = {"LateSave",
                        {{"LevelsUnlocked", 9}, {"LevelsUnlocked1", 9}, {"LevelsUnlocked2", 9}, {"MidiBusIsUnLock", 1},
                         {"ExpressIsUnLock", 1}, {"Cash", 50500}, {"BestTimeLeft9", 405}, {"BestHitsToSpare9", 0},
                         {"BestCoins9", 100000}}};
const Save kEmptySave = {"EmptySave", {}};
void PrintTo(const Save& s, std::ostream* os) { *os << s.name; }

class CampaignTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : test)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("busgame-campaign-" + std::to_string(getpid()) + "-" + test);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A fresh data folder holding the save.
    std::string dataWith(const std::string& name, const Table& keys) {
        fs::remove_all(dir / name);
        fs::create_directories(dir / name);
        std::string folder = (dir / name).string();
        if (!keys.empty()) {
            auto s = rt::SqliteStore::open(folder + "/progress.db");
            for (const auto& [k, v] : keys) s->write(k, int32_t(v));
            s->commit();
        }
        return folder;
    }
    static std::vector<std::string> campaign(const std::string& data, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--campaign", "--data-dir", data, "--trace", "-"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    fs::path dir;
};

// ---- the scene data alone -----------------------------------------------------------------------

// What a player who buys the cheapest bus whenever the cash allows ends with, by the scene data
// alone: a campaign that can be finished, and buses that take saving for.
TEST(CampaignPrices, PayoutsBuyEveryBusAndEachBusTakesSavingFor) {
    const int levels = levelCount();
    long long pay = 0, bestLevelPay = 0, prices = 0;
    for (const PlayedMode* m : playableModes()) {
        pay += (long long)levels * m->pay;
        bestLevelPay = std::max<long long>(bestLevelPay, m->pay);
    }
    std::set<std::string> sold;
    for (const PlayedMode* m : playableModes()) sold.insert(m->garage);
    auto all = garages();
    for (const std::string& list : sold) {
        ASSERT_FALSE(all[list].empty()) << list;
        EXPECT_EQ(all[list][0].price, 0) << "the first bus of " << list << " is the free one";
        for (size_t i = 1; i < all[list].size(); ++i) {
            prices += all[list][i].price;
            EXPECT_GT(all[list][i].price, bestLevelPay) << all[list][i].name << " is bought after a single level";
        }
    }
    EXPECT_GE(pay, prices) << "the levels pay " << pay << " but the buses cost " << prices;
    // Not a gift either: everything for sale costs most of what the whole game pays.
    EXPECT_GT(prices * 2, pay) << "the buses cost " << prices << " of the " << pay << " the levels pay";
}

// ---- whole campaigns ----------------------------------------------------------------------------

class CampaignRunTest : public CampaignTest, public ::testing::WithParamInterface<Save> {};

TEST_P(CampaignRunTest, PlaysEveryLevelOfEveryModeOwnsEveryBusAndEndsWithTheCashTheDataImplies) {
    const Save& save = GetParam();
    const std::string data = dataWith("data", save.keys);
    e2e::Finished run = e2e::runSim(campaign(data), dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Table saved = readTable(data + "/progress.db");
    auto at = [&](const Table& t, const std::string& k) { return t.count(k) ? t.at(k) : 0; };

    // Every level of every mode played, in order, once each, from where the save was.
    const int levels = levelCount();
    std::vector<json> played = campaignLines(run.out, "level");
    size_t next = 0;
    long long cash = at(save.keys, "Cash"), collected = 0;
    for (const PlayedMode* m : playableModes()) {
        for (int level = int(at(save.keys, m->unlockKey)); level < levels; ++level, ++next) {
            ASSERT_LT(next, played.size()) << m->button << " level " << level << " was not played";
            EXPECT_EQ(played[next]["mode"], m->button);
            EXPECT_EQ(played[next]["level"], level);
            EXPECT_EQ(played[next]["outcome"], "completed");
            // Its best is saved, and a saved one is never made worse.
            const std::string best = Modes::ForButton(m->button)->BestKey(level);
            EXPECT_EQ(saved.count(best), 1u) << best;
            if (save.keys.count(best)) {
                EXPECT_GE(at(saved, best), at(save.keys, best)) << best;
            }
            cash += m->pay;
            if (m->pay == 0) collected += 1; // paid by what the level collects: told below
        }
        EXPECT_EQ(at(saved, m->unlockKey), levels) << m->unlockKey;
    }
    EXPECT_EQ(next, played.size()) << "levels played twice or of a mode not offered";

    // Every bus of every garage on sale owned, each bought once, the cheapest first.
    std::set<std::string> sold;
    for (const PlayedMode* m : playableModes()) sold.insert(m->garage);
    auto all = garages();
    std::map<std::string, int> bought;
    for (const json& b : campaignLines(run.out, "buy")) ++bought[b["bus"]];
    for (const std::string& list : sold) {
        int lastPrice = -1;
        for (const Bus& b : all[list]) {
            EXPECT_EQ(at(saved, b.name + "IsUnLock"), 1) << b.name;
            bool wasOwned = b.price == 0 || at(save.keys, b.name + "IsUnLock") == 1;
            EXPECT_EQ(bought[b.name], wasOwned ? 0 : 1) << b.name;
            if (!wasOwned) cash -= b.price;
            EXPECT_GE(b.price, lastPrice) << "the garage lists its buses cheapest first";
            lastPrice = b.price;
        }
    }
    // The cash at the end is the start, plus the payouts, less the prices (a coin level pays
    // what it collected; its line tells it).
    if (collected == 0) {
        EXPECT_EQ(at(saved, "Cash"), cash);
    } else {
        EXPECT_GE(at(saved, "Cash"), cash + collected);
    }
    std::vector<json> summary = campaignLines(run.out, "summary");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0]["cash"], at(saved, "Cash"));
    EXPECT_EQ(summary[0]["levelsPlayed"], played.size());

    if (save.keys.count("BestCoins9")) {
        EXPECT_EQ(at(saved, "BestTimeLeft9"), 405) << "a best no drive beats stays";
        EXPECT_EQ(at(saved, "BestCoins9"), 100000) << "a best no drive beats stays";
        EXPECT_GT(at(saved, "BestHitsToSpare9"), 0) << "a better result replaces the best";
    }

    if (save.keys.empty()) {
        // A new player's first start creates every key the game reads, the free buses owned.
        for (const char* key : {"LevelsUnlocked", "LevelsUnlocked1", "LevelsUnlocked2", "CO", "Cash"})
            EXPECT_EQ(saved.count(key), 1u) << key;
        for (const auto& [list, buses] : all)
            for (const Bus& b : buses) EXPECT_EQ(saved.count(b.name + "IsUnLock"), 1u) << b.name;
    }
}

INSTANTIATE_TEST_SUITE_P(FromASave, CampaignRunTest, ::testing::Values(kLateSave, kEmptySave),
                         [](const ::testing::TestParamInfo<Save>& info) { return std::string(info.param.name); });

// ---- failures -----------------------------------------------------------------------------------

TEST_F(CampaignTest, EveryLevelCompleteButABusItCannotAffordFailsNamingTheBus) {
    Table keys = {{"Cash", 100}};
    for (const PlayedMode& m : allModes()) keys[m.unlockKey] = levelCount();
    const std::string data = dataWith("data", keys);
    e2e::Finished run = e2e::runSim(campaign(data), dir.string());
    EXPECT_EQ(run.exitCode, 1);
    const Bus cheapest = garages()["routeBuses"].at(1);
    EXPECT_NE(run.err.find("campaign: every level is complete, but " + cheapest.name + " costs $" +
                           std::to_string(cheapest.price) + " and the cash is $100"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(readTable(data + "/progress.db")["Cash"], 100);
}

TEST_F(CampaignTest, ALevelThatCannotBeCompletedFailsNamingTheLevelAndKeepsTheSave) {
    // A root whose last hurdle level's rival van is unbeatable.
    const fs::path root = dir / "root";
    fs::create_directories(root / "scenes");
    fs::create_directory_symlink(fs::path(BUSGAME_SOURCE_ROOT) / "assets", root / "assets");
    for (const auto& f : fs::directory_iterator(fs::path(BUSGAME_SOURCE_ROOT) / "scenes"))
        fs::copy_file(f.path(), root / "scenes" / f.path().filename());
    json scene = readJson("scenes/SampleScene1.json");
    bool changed = false;
    for (json& o : scene["objects"])
        if (o["name"] == "Level9")
            for (json& c : o["children"])
                if (c["name"] == "Rival")
                    for (json& comp : c["components"])
                        if (comp["type"] == "SplineFollower") {
                            comp["speed"] = 80;
                            changed = true;
                        }
    ASSERT_TRUE(changed) << "no rival in Level9 of SampleScene1";
    std::ofstream(root / "scenes" / "SampleScene1.json") << scene.dump();

    Table keys = {{"Cash", 0}, {"LevelsUnlocked", levelCount()}, {"LevelsUnlocked1", 9}};
    for (const auto& [list, buses] : garages())
        for (const Bus& b : buses) keys[b.name + "IsUnLock"] = 1;
    const std::string data = dataWith("data", keys);
    e2e::Finished run = e2e::runSim(campaign(data, {"--root", root.string()}), dir.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("campaign: M2 level 9 with Titan failed"), std::string::npos) << run.err;
    Table saved = readTable(data + "/progress.db");
    EXPECT_EQ(saved["LevelsUnlocked1"], 9);
    EXPECT_EQ(saved["Cash"], 0);
}

// ---- kill -9 and resume -------------------------------------------------------------------------

TEST_F(CampaignTest, KilledAtRandomMomentsItResumesFromTheSaveAndFinishesWithNothingLost) {
    // The uninterrupted campaign: its trace's length and the save it ends with.
    const std::string refData = dataWith("reference", kLateSave.keys);
    e2e::Finished reference = e2e::runSim(campaign(refData), dir.string());
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const long lineCount = long(e2e::traceLines(reference.out).size());
    const Table finalSave = readTable(refData + "/progress.db");

    std::mt19937 random(20240611);
    std::uniform_int_distribution<long> pick(1, lineCount - 2);
    for (int k = 0; k < 3; ++k) {
        const long killAfter = pick(random);
        SCOPED_TRACE("kill after line " + std::to_string(killAfter) + " of " + std::to_string(lineCount));
        const std::string data = dataWith("killed", kLateSave.keys);
        std::string seen;
        {
            e2e::LiveSim sim(campaign(data));
            std::string line;
            for (long i = 0; i < killAfter && sim.readLine(line); ++i) seen += line + "\n";
            sim.killHard();
            sim.wait();
        }
        // What the campaign had told before the kill is in the save.
        Table killed = readTable(data + "/progress.db");
        for (const json& l : campaignLines(seen, "level")) {
            const PlayedMode* m = nullptr;
            for (const PlayedMode& row : allModes())
                if (l["mode"] == row.button) m = &row;
            ASSERT_NE(m, nullptr);
            EXPECT_GT(killed[m->unlockKey], l["level"].get<long long>()) << l.dump();
        }
        for (const json& b : campaignLines(seen, "buy")) EXPECT_EQ(killed[b["bus"].get<std::string>() + "IsUnLock"], 1);

        e2e::Finished resumed = e2e::runSim(campaign(data), dir.string());
        ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
        // The same save as the uninterrupted campaign, but for the ad pacing counter, which
        // counts the level starts of every run, the killed one's too.
        Table after = readTable(data + "/progress.db"), expected = finalSave;
        EXPECT_TRUE(after["CO"] == 0 || after["CO"] == 1) << after["CO"];
        after.erase("CO");
        expected.erase("CO");
        EXPECT_EQ(after, expected);
    }
}

} // namespace
