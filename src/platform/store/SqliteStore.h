#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rt {

// The saved progress in one SQLite file in WAL mode, table progress(key TEXT PRIMARY KEY,
// value INTEGER). The whole table is read into memory at open; writes go to an overlay of pending
// values that reads consult first, and commit() writes the overlay in a single transaction, so a
// crash keeps either all the writes of a commit or none of them. A commit is synced to the disk
// before it returns (synchronous=FULL): it survives a power cut too.
//
// One store at a time may use a file: while it is open it holds an advisory lock on `path.lock`
// beside it. The lock goes with the process, so a game that was killed leaves none behind.
class SqliteStore final : public Store {
public:
    static constexpr const char* kLockSuffix = ".lock";
    // A WAL up to this size stays beside the file after a session that committed (see the
    // destructor); a larger one is folded into the file when the store closes.
    static constexpr long kKeptWalBytes = 256 * 1024;

    // Opens the store at `path`, creating the file and its parent folders as needed. A symbolic
    // link is followed: the file it names is the store, its companions and lock lie beside that
    // one, and messages name it so.
    //
    // A file that is really damaged (not a database, damaged pages, another schema) is never
    // deleted: it is renamed, with its -wal, -shm and -journal companions, to `path.corrupt-N`
    // for the first N whose names are all free, a fresh store is started in its place and `*notice`
    // receives a message naming both files. Otherwise `*notice` is cleared.
    //
    // Throws std::runtime_error naming the file or folder and the cause, moving nothing, when no
    // usable store can be had there: another store holds the lock (the message names the
    // folder); `path` is a link out of its folder to a file that is not a store (that file is not
    // the game's to move); one of the store's names holds something that is not a plain file (a folder, a
    // FIFO, a device), which is refused before SQLite opens anything; the folder, the file or a
    // companion cannot be created, read or written for a passing reason (no permission, no file
    // handles left, an I/O error, a read-only disk); another program keeps the file locked; or a
    // damaged file could not be moved aside. Whatever a commit will need to write is checked
    // here, so that a run does not find it out when a level ends.
    static std::unique_ptr<SqliteStore> open(const std::string& path, std::string* notice = nullptr);

    // The files of a store at `path`: the store itself, then its -wal, -shm and -journal
    // companions and its lock file, all after following a link at `path`.
    static std::vector<std::string> files(const std::string& path);
    // The one of files(path) that `other` names, also through another spelling of it (a link,
    // "..", a relative path, a hard link): the same file where both exist, the same resolved
    // name where one of them does not. Empty when `other` names none of them.
    static std::string fileNamedBy(const std::string& path, const std::string& other);

    // Pending writes are dropped, not committed: committing here could save half of a frame's
    // writes (a bought item without the cash that paid for it). Call flush() first to keep them.
    // After a session that committed, the -wal and -shm stay beside the file (up to
    // kKeptWalBytes of WAL): the commits in it are on the disk already, and keeping it spares
    // the checkpoint now and a new WAL's syncs at the next commit.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool exists(const std::string& key) const override;
    int32_t read(const std::string& key) const override;
    void write(const std::string& key, int32_t value) override;
    // If the transaction fails it is rolled back, every pending write stays pending (and readable)
    // for the next commit, and std::runtime_error is thrown.
    void commit() override;

    const std::string& path() const { return path_; }

private:
    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    struct Finalize {
        void operator()(sqlite3_stmt* s) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;
    // The open lock file; closing it releases the lock.
    struct FolderLock {
        int fd = -1;
        FolderLock() = default;
        explicit FolderLock(int f) : fd(f) {}
        FolderLock(FolderLock&& o) noexcept : fd(o.fd) { o.fd = -1; }
        FolderLock& operator=(FolderLock&&) = delete;
        ~FolderLock();
    };

    SqliteStore(std::string path, FolderLock lock, sqlite3* db, std::unordered_map<std::string, int32_t> committed);
    static FolderLock lockFor(const std::string& file);
    Statement prepare(const char* sql);
    [[noreturn]] void failCommit(sqlite3_stmt* failed, const std::string& doing);

    std::string path_;
    // Declared first so that it is released last, after the database has closed.
    FolderLock lock_;
    // Declared before the statements so that they are finalized before it closes.
    std::unique_ptr<sqlite3, CloseDb> db_;
    Statement begin_, upsert_, end_, rollback_;
    std::unordered_map<std::string, int32_t> committed_;
    // Ordered so that a commit writes its rows in a repeatable order.
    std::map<std::string, int32_t> pending_;
    bool wroteThisSession_ = false;
};

} // namespace rt
