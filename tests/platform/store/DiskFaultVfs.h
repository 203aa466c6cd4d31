#pragma once
// A VFS in front of the default one that shows the store what a disk does at its limits:
//   - a power cut: for every file SQLite opens it remembers what a cut would leave of it, its
//     contents as of its last sync (or as they were when first opened, for a file that was there
//     before). A kill cannot show what a power cut loses, since the system's cache outlives the
//     process; this can.
//   - a full disk: while set, every write fails as the default VFS fails one on ENOSPC.
//
//   DiskFaultVfs vfs;                          // the default VFS while it lives
//   ... open a store, write, commit ...
//   vfs.leaveAfterPowerCut(dir, "/tmp/cut");  // the database and its -wal as a power cut leaves them
#include <sqlite3.h>

#include <map>
#include <string>

class DiskFaultVfs {
public:
    DiskFaultVfs();
    ~DiskFaultVfs();
    DiskFaultVfs(const DiskFaultVfs&) = delete;
    DiskFaultVfs& operator=(const DiskFaultVfs&) = delete;

    // Writes, under `to`, the synced contents of every file opened in the folder `from` (the
    // -shm, which SQLite rebuilds from the -wal, is left out). A file never synced and not there
    // before is written empty: its data never reached the disk.
    void leaveAfterPowerCut(const std::string& from, const std::string& to) const;
    // How many times SQLite asked for a file ending in `suffix` ("-wal", ".db") to be synced.
    int syncs(const std::string& suffix) const;
    void setDiskFull(bool full) { diskFull_ = full; }

private:
    struct File;
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags);
    static int sync(sqlite3_file* file, int flags);
    static int close(sqlite3_file* file);
    static sqlite3_file* inner(sqlite3_file* file);
    static std::string contents(sqlite3_file* real);

    static inline DiskFaultVfs* current_ = nullptr;
    sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
    sqlite3_io_methods methods_{};
    const sqlite3_io_methods* baseMethods_ = nullptr;
    std::map<std::string, std::string> durable_;
    std::map<std::string, int> syncs_;
    bool diskFull_ = false;
};
