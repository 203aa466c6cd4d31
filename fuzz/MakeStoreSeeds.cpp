// Writes the store target's seed corpus into the folder given: saved progress files made by the
// store itself (empty, fresh, with rows, caught with its -wal before the checkpoint) and two
// databases that are not ours. fuzz/corpus/store holds its output; run it again when the
// store's file format changes:  build/fuzz/fuzz/fuzz_store_seeds fuzz/corpus/store
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

void writeSomeRows(rt::SqliteStore& s) {
    s.write("DemoRuns", 3);
    s.write("Cash", 25000);
    s.write("Level_num", -1);
    s.write("it's \"quoted\"; DROP TABLE progress", 2147483647);
    s.commit();
    s.write("Bus2Bought", 1);
    s.commit();
}

// A database made with SQLite directly, by `sql`.
std::string foreign(const fs::path& work, const char* sql) {
    fs::path p = work / "foreign.db";
    fs::remove(p);
    sqlite3* db = nullptr;
    sqlite3_open(p.string().c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return readFile(p);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    fs::path out = argv[1], work = fs::temp_directory_path() / "busgame-store-seeds";
    fs::remove_all(work);
    fs::create_directories(out);
    fs::create_directories(work);
    const fs::path db = work / "progress.db";

    writeFile(out / "empty", "");
    rt::SqliteStore::open(db.string()).reset();
    writeFile(out / "fresh", readFile(db));

    fs::remove(db);
    {
        auto s = rt::SqliteStore::open(db.string());
        writeSomeRows(*s);
        // Copied while the store is open: the commits are still in the -wal.
        writeFile(out / "live-with-wal", readFile(db) + std::string(fuzz::kWalMarker) + readFile(db.string() + "-wal"));
    }
    writeFile(out / "rows", readFile(db));

    writeFile(out / "other-table", foreign(work, "CREATE TABLE scores(name TEXT, points INTEGER)"));
    writeFile(out / "other-columns",
              foreign(work, "CREATE TABLE progress(key TEXT PRIMARY KEY, value TEXT); INSERT INTO progress VALUES('a', 'b')"));
    fs::remove_all(work);
    return 0;
}
