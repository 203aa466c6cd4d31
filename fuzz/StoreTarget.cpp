// The saved progress file is whatever the disk gives back: a damaged one must be kept aside
// untouched and replaced by a fresh store, a readable one used in place, and what the store
// accepted and wrote must open again.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "platform/store/SqliteStore.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "fuzz.written";
constexpr int32_t kValue = -1234567;

// ---- the checks ----------------------------------------------------------------------------

// One scratch folder per process, emptied before every input and removed at exit.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "busgame-fuzz-store-XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& scratch() {
    static const ScratchFolder folder;
    return folder.path;
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    require(bool(out.flush()), "the input can be written to the scratch folder");
}

bool holds(const fs::path& path, std::string_view bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text == bytes;
}

std::unique_ptr<rt::SqliteStore> open(const std::string& path, std::string& notice) {
    try {
        return rt::SqliteStore::open(path, &notice);
    } catch (const std::runtime_error& e) {
        // The store throws only when the folder cannot be used, and this one can: whatever the
        // bytes, the game must start, on the file or on a fresh store beside the kept one.
        std::fprintf(stderr, "%s\n", e.what());
        require(false, "a file's content alone never keeps the store from opening");
    }
    return nullptr;
}

void check(std::string_view input) {
    const fs::path& dir = scratch();
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());

    std::string_view db = input, wal;
    bool hasWal = false;
    if (size_t at = input.find(kWalMarker); at != std::string_view::npos) {
        db = input.substr(0, at);
        wal = input.substr(at + kWalMarker.size());
        hasWal = true;
    }
    const std::string path = (dir / "progress.db").string();
    const std::string kept = path + ".corrupt-1";
    writeFile(path, db);
    if (hasWal) writeFile(path + "-wal", wal);

    std::string notice;
    std::unique_ptr<rt::SqliteStore> store = open(path, notice);
    if (notice.empty()) {
        require(!fs::exists(kept), "a file used in place is not also kept aside");
    } else {
        require(holds(kept, db), "a damaged file is kept aside byte for byte");
        if (hasWal) require(holds(kept + "-wal", wal), "a damaged file's -wal is kept aside byte for byte");
    }

    store->write(kKey, kValue);
    try {
        store->commit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        require(false, "a store that opened can commit");
    }
    store.reset();

    std::unique_ptr<rt::SqliteStore> again = open(path, notice);
    require(notice.empty(), "a file the store wrote is used in place when opened again");
    require(again->read(kKey) == kValue, "what was committed is read back");
}

} // namespace

Outcome openStore(std::string_view input) {
    check(input);
    return Outcome::Checked;
}

} // namespace fuzz
