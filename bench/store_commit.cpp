// What a durable save costs: one commit of the store as the game makes it (synchronous=FULL, the
// WAL synced before the commit returns) beside the same transaction under synchronous=NORMAL,
// which syncs only at checkpoints. A commit of a level's end: the unlock and the cash. The whole
// game played through the front end makes about six commits per level (docs/performance.md), so
// the cost per level is about six times the figure.
//   bench_store_commit
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "BenchFolder.h"
#include "platform/store/SqliteStore.h"

namespace {

// The store itself: a level's end, two keys in one commit.
void StoreCommit(benchmark::State& state) {
    BenchFolder folder("busgame-bench-store");
    auto store = rt::SqliteStore::open(folder.path() + "/progress.db");
    int cash = 0;
    for (auto _ : state) {
        store->write("LevelsUnlocked", cash & 7);
        store->write("Cash", cash += 5000);
        store->commit();
    }
}

// The same two upserts in one transaction on a bare WAL file, under either setting.
void RawCommit(benchmark::State& state, const char* synchronous) {
    BenchFolder folder("busgame-bench-store-raw");
    std::filesystem::create_directories(folder.path());
    sqlite3* db = nullptr;
    sqlite3_open((folder.path() + "/progress.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, (std::string("PRAGMA synchronous=") + synchronous).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO progress(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    int cash = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const char* key : {"LevelsUnlocked", "Cash"}) {
            sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, cash += 5000);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

BENCHMARK(StoreCommit)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawCommit, Full, "FULL")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawCommit, Normal, "NORMAL")->Unit(benchmark::kMicrosecond);

} // namespace
