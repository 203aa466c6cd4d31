/*
 * Stands between SQLite and its default VFS and remembers, for each path, the bytes the file held
 * at its last successful sync, so that a test can see what a power cut would leave. File
 * operations go on to the real file; open, sync and delete also keep the record, and writes can be
 * made to fail as on a full disk. leaveAfterPowerCut() then writes the recorded bytes to another
 * folder. SQLite's callbacks carry no object of ours, so they reach it through the static
 * current_. Connections must be closed before it is destroyed.
 */
#include "DiskFaultVfs.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// What SQLite's file is to this VFS: its name, then the default VFS's own file.
struct DiskFaultVfs::File {
    // Has to stay first: SQLite holds a pointer to this member, and the callbacks cast it back to
    // File. The default VFS's file begins right after this struct.
    sqlite3_file base;
    // Owned: open() allocates it and close() frees it.
    std::string* name;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

namespace {

// A file that cannot be opened reads as empty, so a new file counts as durable with no bytes until
// its first sync.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

DiskFaultVfs::DiskFaultVfs() {
    if (current_) throw std::logic_error("one DiskFaultVfs at a time");
    current_ = this;
    base_ = sqlite3_vfs_find(nullptr);
    // Copying the whole struct keeps the default's functions for everything not replaced below.
    vfs_ = *base_;
    vfs_.zName = "power-cut";
    vfs_.pNext = nullptr;
    // SQLite allocates this many bytes for each file, so it must cover our part and the real file
    // behind it.
    vfs_.szOsFile = int(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = &DiskFaultVfs::open;
    // A file SQLite deletes is gone after a power cut too (it syncs the folder where that matters).
    vfs_.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
        current_->durable_.erase(name);
        return current_->base_->xDelete(current_->base_, name, syncDir);
    };
    // The 1 makes this the default VFS, so connections that name none come through here.
    sqlite3_vfs_register(&vfs_, 1);
}

DiskFaultVfs::~DiskFaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    current_ = nullptr;
}

// Reads the file through its own methods at its present size, which includes writes not yet
// synced; call it just after a sync.
std::string DiskFaultVfs::contents(sqlite3_file* f) {
    sqlite3_int64 size = 0;
    f->pMethods->xFileSize(f, &size);
    std::string bytes(size_t(size), '\0');
    if (size > 0) f->pMethods->xRead(f, bytes.data(), int(size), 0);
    return bytes;
}

int DiskFaultVfs::open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    DiskFaultVfs& self = *current_;
    File* f = reinterpret_cast<File*>(file);
    f->name = nullptr;
    std::string path = name ? name : "";
    // A file that was there already counts as durable as it stands.
    if (!path.empty() && !self.durable_.count(path)) self.durable_[path] = readAll(path);
    int rc = self.base_->xOpen(self.base_, name, f->real(), flags, outFlags);
    if (rc != SQLITE_OK || !f->real()->pMethods) {
        // Without methods SQLite will not call close() on this file. The name is not allocated
        // yet, so nothing is left behind.
        file->pMethods = nullptr;
        return rc;
    }
    // The table is filled at the first successful open and then shared by all files. Each entry
    // looks up the real file's methods again at every call.
    if (!self.baseMethods_) {
        // Every call goes through to the default VFS's file; only sync and close are watched.
        self.baseMethods_ = f->real()->pMethods;
        const sqlite3_io_methods& b = *self.baseMethods_;
        sqlite3_io_methods& m = self.methods_;
        // SQLite uses the version to decide whether the shared-memory and fetch entries may be
        // called, so it must match the real methods.
        m.iVersion = b.iVersion;
        m.xClose = &DiskFaultVfs::close;
        m.xRead = [](sqlite3_file* x, void* p, int n, sqlite3_int64 o) { return inner(x)->pMethods->xRead(inner(x), p, n, o); };
        // On a full disk nothing reaches the real file, so its bytes stay as they were.
        m.xWrite = [](sqlite3_file* x, const void* p, int n, sqlite3_int64 o) {
            return current_->diskFull_ ? SQLITE_FULL : inner(x)->pMethods->xWrite(inner(x), p, n, o);
        };
        m.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) { return inner(x)->pMethods->xTruncate(inner(x), n); };
        m.xSync = &DiskFaultVfs::sync;
        m.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) { return inner(x)->pMethods->xFileSize(inner(x), n); };
        m.xLock = [](sqlite3_file* x, int l) { return inner(x)->pMethods->xLock(inner(x), l); };
        m.xUnlock = [](sqlite3_file* x, int l) { return inner(x)->pMethods->xUnlock(inner(x), l); };
        m.xCheckReservedLock = [](sqlite3_file* x, int* r) { return inner(x)->pMethods->xCheckReservedLock(inner(x), r); };
        m.xFileControl = [](sqlite3_file* x, int op, void* a) { return inner(x)->pMethods->xFileControl(inner(x), op, a); };
        m.xSectorSize = [](sqlite3_file* x) { return inner(x)->pMethods->xSectorSize(inner(x)); };
        m.xDeviceCharacteristics = [](sqlite3_file* x) { return inner(x)->pMethods->xDeviceCharacteristics(inner(x)); };
        m.xShmMap = [](sqlite3_file* x, int i, int n, int e, void volatile** p) { return inner(x)->pMethods->xShmMap(inner(x), i, n, e, p); };
        m.xShmLock = [](sqlite3_file* x, int o, int n, int f) { return inner(x)->pMethods->xShmLock(inner(x), o, n, f); };
        m.xShmBarrier = [](sqlite3_file* x) { inner(x)->pMethods->xShmBarrier(inner(x)); };
        m.xShmUnmap = [](sqlite3_file* x, int d) { return inner(x)->pMethods->xShmUnmap(inner(x), d); };
        m.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** p) { return inner(x)->pMethods->xFetch(inner(x), o, n, p); };
        m.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) { return inner(x)->pMethods->xUnfetch(inner(x), o, p); };
    }
    f->name = new std::string(path);
    file->pMethods = &self.methods_;
    return rc;
}

sqlite3_file* DiskFaultVfs::inner(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real(); }

// The record changes only once the real sync has succeeded. Write A, sync, write B: a power cut
// now leaves A.
int DiskFaultVfs::sync(sqlite3_file* file, int flags) {
    File* f = reinterpret_cast<File*>(file);
    int rc = f->real()->pMethods->xSync(f->real(), flags);
    if (rc == SQLITE_OK && f->name) {
        current_->durable_[*f->name] = contents(f->real());
        ++current_->syncs_[*f->name];
    }
    return rc;
}

int DiskFaultVfs::close(sqlite3_file* file) {
    File* f = reinterpret_cast<File*>(file);
    int rc = f->real()->pMethods->xClose(f->real());
    delete f->name;
    f->name = nullptr;
    return rc;
}

// Takes only files directly in from, compared as text, so from must be spelled as in the opened
// paths and without a trailing slash. The -shm file is left out because SQLite rebuilds it from
// the log.
void DiskFaultVfs::leaveAfterPowerCut(const std::string& from, const std::string& to) const {
    fs::create_directories(to);
    for (const auto& [path, bytes] : durable_) {
        fs::path p(path);
        const bool shm = path.size() >= 4 && path.compare(path.size() - 4, 4, "-shm") == 0;
        if (p.parent_path() != fs::path(from) || shm) continue;
        std::ofstream(fs::path(to) / p.filename(), std::ios::binary) << bytes;
    }
}

// Adds up the successful syncs of all paths with this ending: with "-wal", 2 on a.db-wal and 1 on
// b.db-wal give 3.
int DiskFaultVfs::syncs(const std::string& suffix) const {
    int n = 0;
    for (const auto& [path, count] : syncs_)
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) n += count;
    return n;
}
