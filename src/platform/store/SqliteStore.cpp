// The saved progress on SQLite.
//
//   opening          classifying errors (damaged file or passing trouble), checked open,
//                    resolving links, the checks before SQLite (plain files, all writable),
//                    putting a damaged file aside under a fresh name
//   the lock         one store per file, held for the store's life
//   names            the store's files, and which of them another path names
//   SqliteStore      open, prepared statements, write, commit in one transaction
#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

namespace rt {

namespace fs = std::filesystem;

// ---- opening ----------------------------------------------------------------------------------

namespace {

// How long to wait for another process that holds the file locked before giving up.
constexpr int kBusyTimeoutMs = 2000;

// The files SQLite keeps beside the store while it uses it. A -journal appears only before the
// switch to WAL, when the file is first made.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// Damaged files are put aside and replaced; for Fatal ones the open fails, the file untouched.
enum class Trouble { None, Damaged, Fatal };

struct Opened {
    sqlite3* db = nullptr;
    std::unordered_map<std::string, int32_t> rows;
    Trouble trouble = Trouble::None;
    std::string reason;

    Opened() = default;
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    ~Opened() { close(); }
    void close() {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    sqlite3* release() {
        sqlite3* d = db;
        db = nullptr;
        return d;
    }
};

// Only what SQLite calls damage says that the file is bad. Anything else is a passing trouble:
// no file handles left, no permission, an I/O error, a read-only disk, a lock held by another
// program. Putting readable progress aside for one of those would greet the player with an empty
// store on the next start, so the open fails instead, naming the cause, and moves nothing.
Trouble classify(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Trouble::Damaged;
    default:
        return Trouble::Fatal;
    }
}

// SQLite's message, and the system's when it had one ("unable to open database file" alone does
// not tell the player what to mend). SQLite reports a write that found the disk full as
// SQLITE_FULL without the system's error, and an I/O error in the -shm's mapping without one at
// all: a folder with almost no space left is then said to be the cause.
std::string sqliteReason(sqlite3* db, int rc, const std::string& file) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int sys = db ? sqlite3_system_errno(db) : 0;
    if ((rc & 0xff) == SQLITE_FULL) sys = ENOSPC;
    if (sys == 0 && (rc & 0xff) == SQLITE_IOERR) {
        struct statvfs vfs {};
        constexpr unsigned long long kAlmostFull = 1 << 20;
        if (statvfs(fs::path(file).parent_path().c_str(), &vfs) == 0 &&
            (unsigned long long)vfs.f_bavail * vfs.f_frsize < kAlmostFull)
            sys = ENOSPC;
    }
    if (sys != 0 && classify(rc) == Trouble::Fatal) reason += std::string(" (") + std::strerror(sys) + ")";
    return reason;
}

// Runs one fixed statement, calling onRow for each row; returns SQLITE_OK or the error code.
int query(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow = {}) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s);
        return rc;
    }
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        if (onRow) onRow(s);
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string columnText(sqlite3_stmt* s, int col) {
    const unsigned char* text = sqlite3_column_text(s, col);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, col)) : std::string();
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Opens the file at `path` and checks that it is a progress store, reading its rows. With
// `create` the file may be made; without, it must already be there.
void openChecked(const std::string& path, bool create, Opened& out) {
    auto fail = [&](Trouble t, std::string reason) {
        out.trouble = t;
        out.reason = std::move(reason);
    };
    auto failRc = [&](int rc) { fail(classify(rc), sqliteReason(out.db, rc, path)); };

    // SQLite itself would open the -wal of a file that is not a database at all, and rewrite the
    // -shm, before saying so; look at the header first so that such a file is kept untouched. An
    // empty file is a store that was never written (ours holds a page as soon as it is in WAL mode).
    // Failing to open or read it says nothing about its contents. It is opened for writing too,
    // so that a file the player may only read is found now, not at the first commit.
    if (!create) {
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return fail(Trouble::Fatal, std::string("it cannot be opened: ") + std::strerror(errno));
        unsigned char header[100] = {};
        ssize_t got;
        do got = ::read(fd, header, sizeof header);
        while (got < 0 && errno == EINTR);
        int readError = errno;
        ::close(fd);
        if (got < 0) return fail(Trouble::Fatal, std::string("it cannot be read: ") + std::strerror(readError));
        if (got != 0 && (got != sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0))
            return fail(Trouble::Damaged, "it is not a database");
        // A header whose versions SQLite does not know makes it refuse the file as unsupported or
        // open it read-only, which would read as passing trouble: it is damage to the file.
        unsigned schemaFormat = unsigned(header[44]) << 24 | unsigned(header[45]) << 16 | unsigned(header[46]) << 8 | header[47];
        if (got != 0 && (header[18] < 1 || header[18] > 2 || header[19] < 1 || header[19] > 2 || schemaFormat > 4))
            return fail(Trouble::Damaged, "its header is damaged (unknown file format versions)");
    }

    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &out.db, flags, nullptr);
    if (rc != SQLITE_OK) return failRc(rc);
    sqlite3_extended_result_codes(out.db, 1);
    sqlite3_busy_timeout(out.db, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not fold the WAL into it: a file that is
    // put aside is to be kept as it was found.
    sqlite3_db_config(out.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string check;
    rc = query(out.db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (check.empty()) check = columnText(s, 0);
    });
    if (rc != SQLITE_OK) return failRc(rc);
    if (check != "ok") return fail(Trouble::Damaged, "it failed the integrity check: " + check);

    struct Column {
        std::string name, type;
        int pk;
    };
    std::vector<Column> columns;
    rc = query(out.db, "PRAGMA table_info(progress)", [&](sqlite3_stmt* s) {
        columns.push_back({columnText(s, 1), upper(columnText(s, 2)), sqlite3_column_int(s, 5)});
    });
    if (rc != SQLITE_OK) return failRc(rc);

    bool fresh = columns.empty();
    if (fresh) {
        // An empty database (a new or zero-length file) becomes a store; anything else is someone
        // else's data, which must not be mixed with ours.
        int objects = 0;
        rc = query(out.db, "SELECT count(*) FROM sqlite_schema", [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
        if (rc != SQLITE_OK) return failRc(rc);
        if (objects != 0) return fail(Trouble::Damaged, "it is a database without a progress table");
    } else {
        bool shaped = columns.size() == 2 && columns[0].name == "key" && columns[0].type == "TEXT" &&
                      columns[0].pk == 1 && columns[1].name == "value" && columns[1].type == "INTEGER" &&
                      columns[1].pk == 0;
        if (!shaped) return fail(Trouble::Damaged, "its progress table does not have the expected columns");

        bool badRow = false;
        rc = query(out.db, "SELECT key, value FROM progress", [&](sqlite3_stmt* s) {
            sqlite3_int64 v = sqlite3_column_int64(s, 1);
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_INTEGER ||
                v < INT32_MIN || v > INT32_MAX) {
                badRow = true;
                return;
            }
            out.rows.emplace(columnText(s, 0), static_cast<int32_t>(v));
        });
        if (rc != SQLITE_OK) return failRc(rc);
        if (badRow) return fail(Trouble::Damaged, "it holds a row that is not a text key with a 32-bit integer value");
    }

    if (sqlite3_db_readonly(out.db, "main") == 1) return fail(Trouble::Fatal, "the file is read-only");

    // Making an empty store writes nothing worth a sync: one lost to a power cut is made again
    // at the next start (or, half written, put aside as damage), so the switch to WAL and the
    // table are written unsynced (on a busy disk each of their six syncs took 5-30 ms of the
    // start). The progress's own commits sync as the setting below says; the first sync of the
    // new WAL also syncs the folder, which makes the file's name durable with it.
    if (fresh) rc = query(out.db, "PRAGMA synchronous=OFF");
    if (rc != SQLITE_OK) return failRc(rc);
    std::string mode;
    rc = query(out.db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = columnText(s, 0); });
    if (rc != SQLITE_OK) return failRc(rc);
    if (mode != "wal") return fail(Trouble::Fatal, "it could not be switched to WAL mode (it stays in '" + mode + "')");
    if (fresh) rc = query(out.db, kCreateTable);
    if (rc != SQLITE_OK) return failRc(rc);
    // FULL: every commit syncs the WAL before it returns, so a level's pay, an unlock or a
    // purchase that the game was told is saved is still there after a power cut or an OS crash.
    // NORMAL would sync only at checkpoints, which in a long session means losing all of it. A
    // commit waits about 1.5 ms for the disk (bench/store_commit, docs/performance.md), and a
    // level played through the front end makes about six.
    rc = query(out.db, "PRAGMA synchronous=FULL");
    // A new store's first page (the switch to WAL) reached the file unsynced, and SQLite drops the
    // WAL of a file that a power cut left empty, with every commit in it: one checkpoint now puts
    // the new store on the disk whole, at the cost of a sync or two once.
    if (rc == SQLITE_OK && fresh) rc = query(out.db, "PRAGMA wal_checkpoint(FULL)");
    if (rc != SQLITE_OK) return failRc(rc);
    // Take the write lock once, as every commit will: a WAL that SQLite could open only for
    // reading, or another program holding the file, shows here rather than at a level's end.
    rc = query(out.db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = query(out.db, "ROLLBACK");
    if (rc != SQLITE_OK) return failRc(rc);

    sqlite3_db_config(out.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

// The store's file with links, "." and ".." resolved, so that one file has one name whatever the
// spelling: SQLite itself names the companions after the file that a link leads to, and makes
// that file when a link leads nowhere yet.
std::string resolvedFile(const std::string& path) {
    std::error_code ec;
    fs::path file = fs::absolute(path, ec);
    if (ec) return path;
    // weakly_canonical() leaves a link to a missing file as it is; follow it by hand.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(file, ec)); ++hops) {
        fs::path target = fs::read_symlink(file, ec);
        if (ec) break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    fs::path resolved = fs::weakly_canonical(file, ec);
    return (ec ? file.lexically_normal() : resolved).string();
}

// What a name that is not a plain file holds, for a message; empty for a regular file.
std::string notRegular(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "not a regular file";
}

// SQLite would block for good opening a FIFO under one of the store's names, and read or write
// whatever a device gives: refuse every name that holds anything but a plain file.
void requirePlainFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        struct stat st {};
        if (::stat(name.c_str(), &st) != 0) continue; // not there yet, or a trouble the open meets
        if (std::string kind = notRegular(st); !kind.empty())
            throw std::runtime_error("'" + name + "' is " + kind + ", not a regular file: the saved progress "
                                     "cannot use it (move it out of the way)");
    }
}

// A companion or a folder that the player may not write shows only at the first commit, which
// may be the one of a completed level: find it now, while the game can still refuse to start.
void requireWritable(const std::string& file) {
    std::string folder = fs::path(file).parent_path().string();
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        throw std::runtime_error("cannot write in the folder of the saved progress '" + folder +
                                 "': " + std::strerror(errno));
    for (const char* suffix : kCompanions) {
        std::string name = file + suffix;
        struct stat st {};
        if (::stat(name.c_str(), &st) != 0) continue; // made when needed, in the folder just checked
        int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            throw std::runtime_error("cannot write '" + name + "', which the saved progress needs: " +
                                     std::strerror(errno));
        ::close(fd);
    }
}

// Whether `path` is a link whose file (`file`, resolved) lies outside the folder `path` is in.
bool linksOutOfItsFolder(const std::string& path, const std::string& file) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return false;
    const fs::path folder = resolvedFile(fs::absolute(path, ec).parent_path().string());
    const fs::path rel = fs::path(file).lexically_relative(folder);
    return rel.empty() || *rel.begin() == "..";
}

bool taken(const std::string& name) {
    std::error_code ec;
    return fs::symlink_status(name, ec).type() != fs::file_type::not_found;
}

// Renames the file and its companions to the first `path.corrupt-N` whose names are all
// free, so that no earlier kept file is ever overwritten. Returns the new name.
std::string moveAside(const std::string& path) {
    auto free = [](const std::string& kept) {
        if (taken(kept)) return false;
        for (const char* suffix : kCompanions)
            if (taken(kept + suffix)) return false;
        return true;
    };
    for (int n = 1;; ++n) {
        std::string kept = path + ".corrupt-" + std::to_string(n);
        if (!free(kept)) continue;
        // The companions go first: if the game dies half way, the main file is still in place and
        // is put aside again on the next start, instead of a fresh file meeting an old WAL.
        for (const char* suffix : kCompanions) {
            std::error_code ec;
            if (!taken(path + suffix)) continue;
            fs::rename(path + suffix, kept + suffix, ec);
            if (ec)
                throw std::runtime_error("cannot move the unreadable saved progress '" + path + suffix + "' aside to '" +
                                         kept + suffix + "': " + ec.message());
        }
        std::error_code ec;
        fs::rename(path, kept, ec);
        if (ec)
            throw std::runtime_error("cannot move the unreadable saved progress '" + path + "' aside to '" + kept +
                                     "': " + ec.message());
        return kept;
    }
}

} // namespace

// ---- the lock ---------------------------------------------------------------------------------

// Two games on one file would each keep their own copy of the values and write absolute ones, so
// the second would silently undo the first's progress (or pay a completion twice). An advisory
// lock on a file of its own keeps them apart; flock() rather than fcntl() locks, because those
// belong to the process and any close of the database file (which SQLite does itself) would drop
// them. The lock file is left in place when the store closes: removing it would let a game that
// is just opening it lock a file nobody else can find.
SqliteStore::FolderLock SqliteStore::lockFor(const std::string& file) {
    const std::string name = file + kLockSuffix;
    std::string folder = fs::path(file).parent_path().string();
    // Non-blocking, so that a FIFO under that name cannot hang the game; read-only, which is
    // enough for flock(), so that a lock file another user of the folder made still serves.
    int fd = ::open(name.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) throw std::runtime_error("cannot make the lock file '" + name + "': " + std::strerror(errno));
    FolderLock lock(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw std::runtime_error("the lock file '" + name + "' is not a regular file");
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            throw std::runtime_error("another running game is using the saved progress in the folder '" + folder +
                                     "' (it holds '" + name + "'); close that game first");
        throw std::runtime_error("cannot lock '" + name + "': " + std::strerror(errno));
    }
    return lock;
}

SqliteStore::FolderLock::~FolderLock() {
    if (fd >= 0) ::close(fd);
}

// ---- names ----------------------------------------------------------------------------------

std::vector<std::string> SqliteStore::files(const std::string& path) {
    std::string file = resolvedFile(path);
    std::vector<std::string> names{file};
    for (const char* suffix : kCompanions) names.push_back(file + suffix);
    names.push_back(file + kLockSuffix);
    return names;
}

std::string SqliteStore::fileNamedBy(const std::string& path, const std::string& other) {
    struct stat otherStat {};
    const bool otherExists = ::stat(other.c_str(), &otherStat) == 0;
    const std::string otherName = resolvedFile(other);
    for (const std::string& name : files(path)) {
        struct stat st {};
        if (otherExists && ::stat(name.c_str(), &st) == 0) {
            if (st.st_dev == otherStat.st_dev && st.st_ino == otherStat.st_ino) return name;
        } else if (name == otherName) {
            return name;
        }
    }
    return "";
}

// ---- SqliteStore ----------------------------------------------------------------------------

void SqliteStore::CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteStore::Finalize::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, std::string* notice) {
    if (notice) notice->clear();
    std::error_code ec;
    if (fs::path(path).has_parent_path()) {
        fs::create_directories(fs::path(path).parent_path(), ec);
        if (ec)
            throw std::runtime_error("cannot create the folder of the saved progress '" + path + "': " + ec.message());
    }
    const std::string file = resolvedFile(path);
    requirePlainFiles(files(file));
    fs::file_status status = fs::status(file, ec);
    bool existed = status.type() != fs::file_type::not_found;
    if (existed && ec) throw std::runtime_error("cannot look at the saved progress '" + file + "': " + ec.message());

    // Before anything else looks at the file: a damaged one must not be put aside under a game
    // that is still using it.
    FolderLock lock = lockFor(file);
    requireWritable(file);

    std::string kept, why;
    if (existed) {
        Opened found;
        openChecked(file, false, found);
        if (found.trouble == Trouble::None)
            return std::unique_ptr<SqliteStore>(
                new SqliteStore(path, std::move(lock), found.release(), std::move(found.rows)));
        if (found.trouble == Trouble::Fatal)
            throw std::runtime_error("cannot open the saved progress '" + file + "': " + found.reason);
        // A link out of the data folder to a file that is no save (a document, another program's
        // database) names something that is not the game's to move: it stays where it is.
        if (linksOutOfItsFolder(path, file))
            throw std::runtime_error("the saved progress '" + path + "' is a link to '" + file +
                                     "', outside its folder, and that file is not saved progress (" + found.reason +
                                     "): it was left as it is; point the link at a save, or remove it to start afresh");
        why = found.reason;
        found.close(); // before the rename, so that nothing is written to the kept file afterwards
        kept = moveAside(file);
    }

    Opened fresh;
    openChecked(file, true, fresh);
    if (fresh.trouble != Trouble::None)
        throw std::runtime_error("cannot create the saved progress '" + file + "': " + fresh.reason +
                                 (kept.empty() ? "" : " (the unreadable earlier file was kept as '" + kept + "')"));
    auto store = std::unique_ptr<SqliteStore>(new SqliteStore(path, std::move(lock), fresh.release(), {}));
    if (!kept.empty() && notice)
        *notice = "The saved progress '" + file + "' could not be used (" + why + "). It was kept as '" + kept +
                  "' and a fresh one was started.";
    return store;
}

SqliteStore::SqliteStore(std::string path, FolderLock lock, sqlite3* db,
                         std::unordered_map<std::string, int32_t> committed)
    : path_(std::move(path)), lock_(std::move(lock)), db_(db), committed_(std::move(committed)) {
    // IMMEDIATE takes the write lock at once, so a busy file fails the commit before any row.
    begin_ = prepare("BEGIN IMMEDIATE");
    upsert_ = prepare("INSERT INTO progress(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    end_ = prepare("COMMIT");
    rollback_ = prepare("ROLLBACK");
}

// Closing folds the WAL into the file (a checkpoint: two syncs) and deletes it, and the next
// commit makes a new WAL (a sync for its header, one for the folder, one for the commit). After a
// session that committed, the WAL stays instead: every commit in it is already on the disk, the
// next open reads it back, and the next commit adds to it with one sync. Only a WAL grown past
// kKeptWalBytes is folded in at close, so that an open never has much of it to read.
SqliteStore::~SqliteStore() {
    if (!wroteThisSession_) return;
    const char* file = sqlite3_db_filename(db_.get(), "main");
    struct stat st {};
    bool small = file && ::stat((std::string(file) + "-wal").c_str(), &st) == 0 && st.st_size <= kKeptWalBytes;
    if (small) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

SqliteStore::Statement SqliteStore::prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        throw std::runtime_error("cannot prepare the saved progress '" + path_ + "': " + sqlite3_errmsg(db_.get()));
    }
    return Statement(s);
}

bool SqliteStore::exists(const std::string& key) const {
    return pending_.count(key) != 0 || committed_.count(key) != 0;
}

int32_t SqliteStore::read(const std::string& key) const {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    if (auto it = committed_.find(key); it != committed_.end()) return it->second;
    return 0;
}

void SqliteStore::write(const std::string& key, int32_t value) {
    pending_[key] = value;
    notifyWrite(key, value);
}

void SqliteStore::failCommit(sqlite3_stmt* failed, const std::string& doing) {
    // The message is taken before the reset, which may replace it.
    std::string message = "cannot save progress to '" + path_ + "' (" + doing + "): " +
                          sqliteReason(db_.get(), sqlite3_extended_errcode(db_.get()), path_);
    sqlite3_reset(failed);
    sqlite3_clear_bindings(failed);
    // Some errors (a full disk, an I/O error) end the transaction themselves.
    if (!sqlite3_get_autocommit(db_.get())) {
        sqlite3_step(rollback_.get());
        sqlite3_reset(rollback_.get());
    }
    throw std::runtime_error(message);
}

void SqliteStore::commit() {
    if (pending_.empty()) return;
    auto run = [this](sqlite3_stmt* s, const std::string& doing) {
        if (sqlite3_step(s) != SQLITE_DONE) failCommit(s, doing);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    };

    run(begin_.get(), "starting the transaction");
    sqlite3_stmt* s = upsert_.get();
    for (const auto& [key, value] : pending_) {
        // Keys come from scene files and the player's actions: always bound, never spliced into SQL.
        if (sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK ||
            sqlite3_bind_int(s, 2, value) != SQLITE_OK)
            failCommit(s, "binding '" + key + "'");
        run(s, "writing '" + key + "'");
    }
    run(end_.get(), "committing");

    for (const auto& [key, value] : pending_) committed_[key] = value;
    pending_.clear();
    wroteThisSession_ = true;
}

} // namespace rt
