// kill -9 of the real busgame-sim at moments around a level completion, again and again: the
// saved progress must always be exactly as it was before the completion or exactly as after it,
// never half of it, never damaged. The moments are drawn from a seeded source, so a run repeats
// its choices (where a kill lands between two trace lines is up to the machine).
//
// Short form here; tools/crash-safety.sh runs the long one. BUSGAME_CRASH_KILLS sets the kills
// per case and BUSGAME_CRASH_SEED the seed.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The autopilot route level that ends soonest (a finish line at about 57 s), and its quickest bus.
constexpr int kLevel = 0;
constexpr int kBus = 3;
constexpr int kKillsPerCase = 6;
constexpr unsigned long kSeed = 20240611;
// Kills land after one of the lines from this many before the completion's first write to the
// end of the trace: the last frames of driving, the writes, the panel, the outcome (the commit
// follows it at the frame's end), the run's end and its exit.
constexpr long kLinesBefore = 3;

using Table = std::map<std::string, long long>;

unsigned long fromEnvironment(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::stoul(text);
}

// The whole progress table, read after the store has opened the file as the game would (which
// also proves that the file is neither damaged nor locked by a leftover).
Table readTable(const std::string& store) {
    std::string notice;
    rt::SqliteStore::open(store, &notice);
    EXPECT_EQ(notice, "") << "the store had to be put aside";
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

std::string describe(const Table& t) {
    std::string out;
    for (const auto& [k, v] : t) out += (out.empty() ? "" : ", ") + k + "=" + std::to_string(v);
    return "{" + out + "}";
}

class CrashSafetyTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("busgame-crash-" + std::to_string(getpid()) + "-" + std::to_string(GetParam()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A data folder holding the start of the run: the level open, some cash.
    std::string freshData(const std::string& name) {
        std::string data = (dir / name).string();
        fs::remove_all(data);
        auto s = rt::SqliteStore::open(data + "/progress.db");
        s->write("LevelsUnlocked", kLevel);
        s->write("Cash", 1234);
        s->commit();
        return data;
    }

    std::vector<std::string> args(const std::string& data) const {
        return {"--scene", "GamePlay", "--level", std::to_string(kLevel), "--bus", std::to_string(kBus),
                "--autopilot", "--seconds", "300", "--data-dir", data, "--trace", "-"};
    }

    fs::path dir;
};

} // namespace

TEST_P(CrashSafetyTest, KillNineAroundALevelCompletionLeavesTheStoreExactlyBeforeOrAfter) {
    // One whole run tells the lines of the trace and both states.
    std::string data = freshData("reference");
    const Table start = readTable(data + "/progress.db");
    e2e::Finished reference = e2e::runSim(args(data), dir.string());
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    std::vector<json> lines = e2e::traceLines(reference.out);
    int64_t completionFrame = -1;
    for (const json& l : lines)
        if (l["event"] == "outcome" && l["result"] == "completed") completionFrame = l["frame"];
    long firstWrite = -1;
    for (long i = 0; i < long(lines.size()) && firstWrite < 0; ++i)
        if (lines[i]["event"] == "store_write" && lines[i]["frame"] == completionFrame) firstWrite = i;
    ASSERT_GE(firstWrite, kLinesBefore) << "no completion with store writes in the trace";
    Table before = start, after = start;
    for (const json& l : lines)
        if (l["event"] == "store_write") {
            after[l["key"]] = l["value"].get<long long>();
            if (l["frame"].get<int64_t>() < completionFrame) before[l["key"]] = l["value"].get<long long>();
        }
    ASSERT_EQ(readTable(data + "/progress.db"), after);
    ASSERT_NE(before, after);

    std::mt19937_64 random(fromEnvironment("BUSGAME_CRASH_SEED", kSeed) + GetParam());
    std::uniform_int_distribution<long> pick(firstWrite - kLinesBefore, long(lines.size()) - 1);
    const unsigned long kills = fromEnvironment("BUSGAME_CRASH_KILLS", kKillsPerCase);
    int sawBefore = 0, sawAfter = 0;
    for (unsigned long k = 0; k < kills; ++k) {
        const long killAfter = pick(random);
        SCOPED_TRACE("kill " + std::to_string(k) + " after line " + std::to_string(killAfter + 1) + " of " +
                     std::to_string(lines.size()));
        data = freshData("run");
        {
            e2e::LiveSim sim(args(data));
            std::string line;
            for (long i = 0; i <= killAfter && sim.readLine(line); ++i) {
            }
            sim.killHard();
            sim.wait();
        }
        Table found = readTable(data + "/progress.db");
        if (found == before) ++sawBefore;
        else if (found == after) ++sawAfter;
        else ADD_FAILURE() << "half saved: " << describe(found) << ", not " << describe(before) << " or " << describe(after);
    }
    std::cout << "[ kills    ] " << kills << ": " << sawBefore << " before the completion, " << sawAfter << " after\n";
}

INSTANTIATE_TEST_SUITE_P(Seeded, CrashSafetyTest, ::testing::Range(0, 4));
