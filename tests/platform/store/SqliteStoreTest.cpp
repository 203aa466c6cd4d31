#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "DiskFaultVfs.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreTestSupport.h"

using namespace rt;
using storetest::RawDb;
using storetest::readBytes;
using storetest::writeBytes;

namespace {

// A session that committed leaves its WAL beside the file; a plain connection folds it in and
// removes it, so that the file alone holds everything, as a test that damages it wants.
void foldWal(const std::string& path) { RawDb(path).exec("PRAGMA wal_checkpoint(TRUNCATE)"); }

class SqliteStoreTest : public testing::Test {
protected:
    storetest::TempFolder dir;
    // Built from dir, which must therefore be declared first. Tests may point it elsewhere before
    // they open a store.
    std::string path = dir / "progress.db";

    // A file takes one store at a time, so a test must reset its own store or let it go out of
    // scope before calling this.
    std::unique_ptr<SqliteStore> reopen() {
        std::string notice;
        auto store = SqliteStore::open(path, &notice);
        EXPECT_EQ(notice, "") << "a healthy file was treated as damaged";
        return store;
    }
    // A store file whose trigger runs `action` (SQL) when a second row is inserted into an empty
    // table, whatever the keys: a way to make a commit fail, or die, half way through.
    void armSecondInsert(const std::string& action) {
        // Opened and closed at once, just to create the progress table that the trigger is
        // attached to.
        SqliteStore::open(path);
        // The count is 0 when the first row goes in, so the trigger stays quiet; at the second it
        // is 1 and the action runs. The condition looks at no key, so it doesn't matter in which
        // order a commit writes its rows.
        RawDb(path).exec("CREATE TRIGGER second_insert BEFORE INSERT ON progress "
                         "WHEN (SELECT count(*) FROM progress) > 0 BEGIN " + action + "; END");
    }
};

TEST_F(SqliteStoreTest, CommittedValuesSurviveReopenPendingOnesDoNot) {
    path = dir / "saves/nested/progress.db"; // parent folders are made on demand
    {
        auto s = SqliteStore::open(path);
        s->write("cash", 1500);
        s->write("low", INT32_MIN);
        s->commit();
        s->write("cash", 9999); // pending when the store closes
        s->write("bus.unlocked", 1);
    }
    auto s = reopen();
    EXPECT_EQ(s->read("cash"), 1500);
    EXPECT_EQ(s->read("low"), INT32_MIN);
    EXPECT_FALSE(s->exists("bus.unlocked"));
}

// A commit that has returned is on the disk, not only in the system's cache: what a power cut
// leaves (the files as of their last sync) holds it, commit after commit, in a store that was
// made in this session and in one that was there before.
TEST_F(SqliteStoreTest, AReturnedCommitSurvivesAPowerCut) {
    // The store as a power cut at this moment would leave it, opened in a folder of its own.
    auto afterCut = [&](const DiskFaultVfs& vfs) {
        const std::string cut = dir / "after-cut";
        storetest::fs::remove_all(cut);
        vfs.leaveAfterPowerCut(dir.path().string(), cut);
        return SqliteStore::open(cut + "/progress.db");
    };
    {
        DiskFaultVfs vfs;
        auto s = SqliteStore::open(path);
        s->write("LevelsUnlocked", 1);
        s->write("Cash", 5000);
        s->commit();
        EXPECT_EQ(afterCut(vfs)->read("Cash"), 5000);
        const int walSyncs = vfs.syncs("-wal");
        s->write("Cash", 10000);
        s->commit();
        EXPECT_EQ(vfs.syncs("-wal"), walSyncs + 1) << "one sync per commit";
        EXPECT_EQ(afterCut(vfs)->read("Cash"), 10000);
    }
    {
        DiskFaultVfs vfs;
        auto s = reopen();
        s->write("Cash", 7500);
        s->commit();
        auto back = afterCut(vfs);
        EXPECT_EQ(back->read("Cash"), 7500);
        EXPECT_EQ(back->read("LevelsUnlocked"), 1);
    }
}

// A session that committed leaves its WAL: the next session reads it back, and its first commit
// adds to it with a single sync (no new WAL's header, no checkpoint of the last session's at
// close). A WAL grown past the kept size is folded into the file when the store closes.
TEST_F(SqliteStoreTest, AKeptWalIsReadBackAndCostsTheNextCommitOneSync) {
    namespace fs = storetest::fs;
    {
        auto s = SqliteStore::open(path);
        s->write("Cash", 1500);
        s->commit();
    }
    ASSERT_TRUE(fs::exists(path + "-wal"));
    {
        DiskFaultVfs vfs;
        auto s = reopen();
        EXPECT_EQ(s->read("Cash"), 1500);
        s->write("Cash", 2500);
        s->commit();
        s.reset();
        EXPECT_EQ(vfs.syncs("-wal"), 1);
        EXPECT_EQ(vfs.syncs(".db"), 0);
    }
    EXPECT_EQ(reopen()->read("Cash"), 2500);
    EXPECT_EQ(RawDb(path).value("Cash"), 2500) << "another reader sees the WAL too";

    {
        auto s = reopen();
        for (int i = 0; i < 4000; ++i) s->write("a key long enough to fill the pages quickly " + std::to_string(i), i);
        s->commit();
    }
    EXPECT_FALSE(fs::exists(path + "-wal"));
    auto s = reopen();
    EXPECT_EQ(s->read("a key long enough to fill the pages quickly 3999"), 3999);
    EXPECT_EQ(s->read("Cash"), 2500);
}

// SQLite tells a full disk without the system's error: the message says it all the same.
TEST_F(SqliteStoreTest, AFullDiskIsNamedAsSuch) {
    DiskFaultVfs vfs;
    vfs.setDiskFull(true);
    try {
        SqliteStore::open(path);
        ADD_FAILURE() << "opened on a full disk";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("(No space left on device)"), std::string::npos) << e.what();
    }
    vfs.setDiskFull(false);
    auto s = SqliteStore::open(path);
    s->write("Cash", 5000);
    vfs.setDiskFull(true);
    try {
        s->commit();
        ADD_FAILURE() << "committed to a full disk";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("(No space left on device)"), std::string::npos) << e.what();
    }
    vfs.setDiskFull(false);
    s->commit();
    s.reset();
    EXPECT_EQ(reopen()->read("Cash"), 5000);
}

TEST_F(SqliteStoreTest, CommitPutsAllPendingWritesOnDiskTogether) {
    auto s = SqliteStore::open(path);
    s->write("bus.unlocked", 1);
    s->write("cash", 200);
    // A connection of its own sees only what has been committed, unlike the store, which also
    // answers with its pending writes.
    RawDb other(path);
    EXPECT_FALSE(other.value("bus.unlocked"));
    EXPECT_FALSE(other.value("cash"));
    s->commit();
    EXPECT_EQ(other.value("bus.unlocked"), 1);
    EXPECT_EQ(other.value("cash"), 200);
}

TEST_F(SqliteStoreTest, FailedCommitWritesNothingAndKeepsWritesForTheNextCommit) {
    // ABORT undoes just the statement it strikes and leaves the transaction open. Rows put in by
    // earlier statements disappear only if the store rolls the transaction back.
    armSecondInsert("SELECT RAISE(ABORT, 'refused')");
    auto s = SqliteStore::open(path);
    s->write("bus.unlocked", 1);
    s->write("cash", 200);
    try {
        s->commit();
        FAIL() << "the commit should have failed";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    RawDb other(path);
    EXPECT_FALSE(other.value("bus.unlocked"));
    EXPECT_FALSE(other.value("cash"));
    EXPECT_EQ(s->read("cash"), 200);

    other.exec("DROP TRIGGER second_insert");
    s->commit(); // the transaction was rolled back, so a new one can start
    EXPECT_EQ(other.value("bus.unlocked"), 1);
    EXPECT_EQ(other.value("cash"), 200);
}

TEST_F(SqliteStoreTest, ACommitThatFindsTheDiskFullKeepsItsWritesForALaterOne) {
    {
        auto s = SqliteStore::open(path);
        s->write("Cash", 1500);
        s->commit();
    }
    // The child keeps the lowered limit and the ignored signal away from the other tests. Left
    // alone, SIGXFSZ would kill the process; ignored, it lets the write fail with an error the
    // store can report. Checks in here throw, because a failed expectation in a child would not
    // count in the parent.
    std::string error = storetest::errorInChild([&] {
        auto s = SqliteStore::open(path);
        // The WAL may not grow any more: a commit's writes fail there, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        // Only the soft limit is changed: a process may raise that again up to the hard limit
        // without special rights, which the later "space again" step relies on.
        rlimit full = before;
        // The limit is the WAL's present size, or 0 if there is none, so bytes already there can
        // be rewritten but the file can't grow.
        full.rlim_cur = rlim_t(storetest::fs::exists(path + "-wal") ? storetest::fs::file_size(path + "-wal") : 0);
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) throw std::runtime_error("setrlimit");
        for (int i = 0; i < 200; ++i) s->write("route." + std::to_string(i), i);
        s->write("Cash", 6500);
        bool failed = false;
        try {
            s->commit();
        } catch (const std::runtime_error& e) {
            // An error that doesn't name the file leaves this false and is reported by the next
            // check, as a commit that succeeds would be.
            failed = std::string(e.what()).find("'" + path + "'") != std::string::npos;
        }
        if (!failed) throw std::runtime_error("the commit did not fail naming the file");
        if (s->read("Cash") != 6500) throw std::runtime_error("the failed commit lost a pending value");
        // Read through a separate connection, since the store itself would answer with its pending
        // 6500.
        if (RawDb(path).value("Cash") != 1500) throw std::runtime_error("the failed commit left part of itself");

        setrlimit(RLIMIT_FSIZE, &before); // space again
        s->commit();
    });
    EXPECT_EQ(error, "");
    auto s = reopen();
    EXPECT_EQ(s->read("Cash"), 6500);
    EXPECT_EQ(s->read("route.199"), 199);
}

TEST_F(SqliteStoreTest, KillAfterCommitKeepsTheCommitAndLosesOnlyLaterWrites) {
    // SIGKILL can't be caught, so no destructor runs and the store is never closed. The reopen
    // below has to work from whatever the commit had already put on disk.
    int status = storetest::runInChild([&] {
        auto s = SqliteStore::open(path);
        s->write("bus.unlocked", 1);
        s->write("cash", 200);
        s->commit();
        s->write("cash", 5); // never committed
        raise(SIGKILL);
    });
    // A child that ended in another way, for instance by an exception, would prove nothing about a
    // kill, so the test stops here.
    ASSERT_TRUE(storetest::killedBySigkill(status)) << "child status " << status;

    auto s = reopen();
    EXPECT_EQ(s->read("bus.unlocked"), 1);
    EXPECT_EQ(s->read("cash"), 200);
    // Files left by a crash are not damage and must not be set aside.
    EXPECT_FALSE(storetest::fs::exists(path + ".corrupt-1"));
    // The file left by the kill also takes new commits.
    s->write("cash", 7);
    s->commit();
    s.reset();
    EXPECT_EQ(reopen()->read("cash"), 7);
}

// Kills the process from inside SQL, on whichever connection the store opens in the child.
void crashNow(sqlite3_context*, int, sqlite3_value**) { raise(SIGKILL); }
// Has the signature SQLite expects of an extension's entry point and is run for every connection
// opened after its registration. It adds crash_now as an SQL function without arguments and passes
// on SQLite's result code.
int addCrashNow(sqlite3* db, char**, const sqlite3_api_routines*) {
    return sqlite3_create_function(db, "crash_now", 0, SQLITE_UTF8, nullptr, crashNow, nullptr, nullptr);
}

TEST_F(SqliteStoreTest, KillInTheMiddleOfACommitLeavesNeitherWrite) {
    // SQLite accepts the trigger although this connection has no crash_now: the function is looked
    // up only when an insert that uses the trigger is prepared.
    armSecondInsert("SELECT crash_now()");
    int status = storetest::runInChild([&] {
        // The registration holds for the whole process, so it is made in the child and before the
        // store opens its connection. The cast gives the entry point the type this call takes.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(addCrashNow));
        auto s = SqliteStore::open(path);
        s->write("bus.unlocked", 1);
        s->write("cash", 200);
        s->commit(); // dies on the second row
    });
    ASSERT_TRUE(storetest::killedBySigkill(status)) << "child status " << status;

    RawDb(path).exec("DROP TRIGGER second_insert"); // crash_now exists only in the child
    auto s = reopen();
    // The first row had already been inserted when the process died, so its absence shows that
    // recovery drops an unfinished transaction as a whole.
    EXPECT_FALSE(s->exists("bus.unlocked"));
    EXPECT_FALSE(s->exists("cash"));
}

TEST_F(SqliteStoreTest, OneStorePerFileUntilItsProcessDiesEvenByKillNine) {
    // The child uses this pipe to tell the parent when its store is open; without it the parent
    // could try to open the file first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t first = fork();
    if (first == 0) {
        close(ready[0]);
        std::unique_ptr<SqliteStore> s;
        try {
            s = SqliteStore::open(path);
            s->write("Cash", 5000);
            s->commit();
        } catch (...) {
            // _exit ends the child at once, without running exit handlers or flushing buffers that
            // it inherited from the test program.
            _exit(3);
        }
        // Sent only after the commit, so once the parent has read this byte the lock is held and
        // the 5000 is saved.
        char ok = 1;
        if (write(ready[1], &ok, 1) != 1) _exit(4);
        for (;;) pause(); // holds the store until killed
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0. Otherwise the read would wait for ever.
    close(ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1) << "the first game did not open its store";
    close(ready[0]);

    try {
        SqliteStore::open(path);
        // ADD_FAILURE lets the test continue, where FAIL would return at once and leave the child
        // waiting in its loop.
        ADD_FAILURE() << "a second game opened the store of a running one";
    } catch (const std::runtime_error& e) {
        // This message names the folder of the progress, not the file.
        EXPECT_NE(std::string(e.what()).find("'" + dir.path().string() + "'"), std::string::npos) << e.what();
    }
    ASSERT_EQ(kill(first, SIGKILL), 0);
    int status = 0;
    // kill only sends the signal. Waiting makes certain that the child has ended and its lock is
    // gone before the file is opened again, and it clears away the dead process.
    waitpid(first, &status, 0);
    ASSERT_TRUE(storetest::killedBySigkill(status)) << "child status " << status;

    // The killed game's lock file is still there, its lock is not.
    EXPECT_TRUE(storetest::fs::exists(path + SqliteStore::kLockSuffix));
    auto s = reopen();
    EXPECT_EQ(s->read("Cash"), 5000);
    // Within one process too, a second store waits for the first to close.
    EXPECT_THROW(SqliteStore::open(path), std::runtime_error);
    s.reset();
    EXPECT_EQ(reopen()->read("Cash"), 5000);
}

TEST_F(SqliteStoreTest, KeysWithQuotesOrSqlAreStoredLiterally) {
    // Pasted into SQL text, the third key would close the string and drop the table. "?1" looks
    // like a parameter and "%_" like wildcards. The key with a NUL byte gives its length of 10,
    // since a plain literal would end after "nul".
    const std::vector<std::string> keys{
        "O'Brien",           "say \"hi\"", "x'); DROP TABLE progress; --", "?1", "%_",
        std::string("nul\0inside", 10), "caf\xC3\xA9",  "",
    };
    {
        auto s = SqliteStore::open(path);
        // Values start at 1 because a key that isn't stored reads as 0, which would make a lost
        // first key look right.
        for (size_t i = 0; i < keys.size(); ++i) s->write(keys[i], static_cast<int32_t>(i + 1));
        s->commit();
    }
    auto s = reopen();
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s->read(keys[i]), static_cast<int32_t>(i + 1)) << keys[i];
    EXPECT_FALSE(s->exists("O")); // the quote did not end the key
    // The third key has index 2 and so the value 3. Finding it from outside also shows that the
    // table was not dropped.
    EXPECT_EQ(RawDb(path).value("x'); DROP TABLE progress; --"), 3);
}

TEST_F(SqliteStoreTest, ReadableFilesAreOpenedInPlace) {
    // A zero-length file (a crash right after creating it) holds nothing to lose; a table added by
    // some later version is no reason to put the progress aside.
    const std::vector<std::pair<std::string, std::function<void()>>> cases{
        {"empty file", [&] { writeBytes(path, ""); }},
        {"extra table", [&] {
             SqliteStore::open(path);
             RawDb db(path);
             db.exec("CREATE TABLE later_stuff(x)");
             db.exec("INSERT INTO progress VALUES('cash', 42)");
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Clears the file of the former round. In the first round there is none, which remove
        // accepts without an error.
        storetest::fs::remove(path);
        make();
        auto s = reopen();
        s->write("flag", 1);
        s->commit();
        s.reset();
        EXPECT_EQ(reopen()->read("flag"), 1);
        EXPECT_FALSE(storetest::fs::exists(path + ".corrupt-1"));
    }
}

TEST_F(SqliteStoreTest, UncreatableFileThrowsNamingThePath) {
    // A plain file in the place of the parent folder makes creation fail whatever rights the tests
    // run with, unlike a folder that is merely write-protected.
    writeBytes(dir / "blocker", "a file where a folder should be");
    path = dir / "blocker/progress.db";
    try {
        SqliteStore::open(path);
        FAIL() << "expected std::runtime_error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

// --- Damaged files -----------------------------------------------------------------------------

struct Damage {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(const std::string& path)> make;
};

// GoogleTest finds this by the argument's type and shows the name in its output; otherwise it
// would print the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

void makeStoreWithRows(const std::string& path, int rows) {
    {
        auto s = SqliteStore::open(path);
        for (int i = 0; i < rows; ++i) s->write("route." + std::to_string(i) + ".best", i);
        s->commit();
    }
    foldWal(path);
}

// The entries go from a file that is no database at all, through a damaged page and a valid
// database with other tables or columns, to the right table holding one unusable value. The last
// two are found only by looking at the rows: SQLite may keep the text 'lots' in a number column,
// and 4294967296 cut to 32 bits would pass as 0.
const Damage kDamages[] = {
    {"Garbage", [](const std::string& p) {
         std::string junk;
         for (int i = 0; i < 300; ++i) junk += "this is not a database " + std::to_string(i) + "\n";
         writeBytes(p, junk);
     }},
    {"DamagedPage", [](const std::string& p) {
         makeStoreWithRows(p, 500);
         std::string bytes = readBytes(p);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // With pages of 4096 bytes this overwrites the start of the second page. The first page,
         // with the file header and the schema, stays whole, so the file still looks like a
         // database until its rows are read.
         for (size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = static_cast<char>(0xA5);
         writeBytes(p, bytes);
     }},
    {"ForeignDatabase", [](const std::string& p) {
         RawDb(p).exec("CREATE TABLE notes(text); INSERT INTO notes VALUES('mine')");
     }},
    {"WrongColumns", [](const std::string& p) {
         RawDb(p).exec("CREATE TABLE progress(key TEXT PRIMARY KEY, value TEXT); "
                       "INSERT INTO progress VALUES('cash', 'lots')");
     }},
    {"TextValue", [](const std::string& p) {
         makeStoreWithRows(p, 1);
         RawDb(p).exec("INSERT INTO progress VALUES('cash', 'lots')");
     }},
    {"ValueBeyond32Bits", [](const std::string& p) {
         makeStoreWithRows(p, 1);
         RawDb(p).exec("INSERT INTO progress VALUES('cash', 4294967296)");
     }},
};

class DamagedFileTest : public SqliteStoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsKeptAsItWasAndAFreshStoreStarts) {
    GetParam().make(path);
    // An ASSERT inside make leaves only that function, so its failure has to be asked for here to
    // stop the test.
    ASSERT_FALSE(HasFatalFailure());
    // Read before the store opens the file, to compare the kept copy with it byte for byte.
    const std::string original = readBytes(path);
    const std::string kept = path + ".corrupt-1";

    std::string notice;
    auto s = SqliteStore::open(path, &notice);
    EXPECT_NE(notice.find("'" + path + "'"), std::string::npos) << notice;
    EXPECT_NE(notice.find("'" + kept + "'"), std::string::npos) << notice;
    EXPECT_EQ(readBytes(kept), original);
    EXPECT_FALSE(s->exists("cash"));
    // In the TextValue case this row was still readable. It is not carried over either: the fresh
    // store starts empty and the old file keeps everything.
    EXPECT_FALSE(s->exists("route.0.best"));

    s->write("cash", 10);
    s->commit();
    s.reset();
    EXPECT_EQ(reopen()->read("cash"), 10);
}

// The last argument takes each test's name from its entry, so a failure shows up under "Garbage"
// instead of under an index.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFileTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, EachDamagedFileIsKeptUnderANameNotUsedBefore) {
    // A leftover companion of an earlier kept file already holds the name corrupt-1.
    writeBytes(path + ".corrupt-1-shm", "old leftover");
    writeBytes(path, "first garbage");
    writeBytes(path + "-wal", "first wal");
    writeBytes(path + "-shm", "first shm");

    std::string notice;
    // The file, its WAL and its shm have to move together under one number. A WAL left behind
    // would lie beside the fresh database, and the kept one would lack what belongs to it. The
    // store closes at once and leaves a new file at path for the next step to overwrite.
    SqliteStore::open(path, &notice);
    EXPECT_NE(notice.find(path + ".corrupt-2"), std::string::npos) << notice;

    writeBytes(path, "second garbage");
    // The leftover blocks number 1 and the first garbage has number 2, so this one gets 3. The
    // notice string is used again and must now carry the new name.
    SqliteStore::open(path, &notice);
    EXPECT_NE(notice.find(path + ".corrupt-3"), std::string::npos) << notice;

    EXPECT_EQ(readBytes(path + ".corrupt-1-shm"), "old leftover");
    // Number 1 is passed over as a whole: the main file would have been free to take it, but it
    // would then have sat beside a companion that isn't its own.
    EXPECT_FALSE(storetest::fs::exists(path + ".corrupt-1"));
    EXPECT_EQ(readBytes(path + ".corrupt-2"), "first garbage");
    EXPECT_EQ(readBytes(path + ".corrupt-2-wal"), "first wal");
    EXPECT_EQ(readBytes(path + ".corrupt-2-shm"), "first shm");
    EXPECT_EQ(readBytes(path + ".corrupt-3"), "second garbage");
}

// --- Passing trouble ---------------------------------------------------------------------------

// A VFS in front of the default one that makes SQLite meet one passing trouble on the main file,
// whoever runs as what: the way to show the store an I/O error or a full table of file handles.
class TroubledVfs {
public:
    enum class Kind { NoHandleLeft, IoError, ReadOnlyDisk };

    // Copies the default VFS, replaces two of its functions and registers the copy as the new
    // default, so the store meets it without being told. The kind and the original are static
    // because the callbacks are static functions that ignore the VFS they are handed; therefore
    // just one of these objects may exist at a time.
    explicit TroubledVfs(Kind kind) {
        kind_ = kind;
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "troubled";
        vfs_.pNext = nullptr;
        vfs_.xOpen = &TroubledVfs::open;
        vfs_.xAccess = &TroubledVfs::access;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Removing it makes the former default the default again. Connections opened through it must
    // be closed by then, as the VFS lives inside this object.
    ~TroubledVfs() { sqlite3_vfs_unregister(&vfs_); }
    // SQLite keeps the address of vfs_, and the destructor unregisters it, so a copy would stand
    // for a registration it never made.
    TroubledVfs(const TroubledVfs&) = delete;
    TroubledVfs& operator=(const TroubledVfs&) = delete;

private:
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        if (flags & SQLITE_OPEN_MAIN_DB) {
            if (kind_ == Kind::NoHandleLeft) {
                // Null methods tell SQLite that no file was opened and that there is nothing to
                // close. errno is set as a real failed open would leave it, because the test
                // expects the system's text "Too many open files".
                file->pMethods = nullptr;
                errno = EMFILE;
                return SQLITE_CANTOPEN;
            }
            // Without the write and create flags the open itself succeeds, but the file can only
            // be read. The base VFS reports that back through outFlags.
            if (kind_ == Kind::ReadOnlyDisk)
                flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        // The WAL and other companions pass through unchanged. The base VFS gets its own pointer,
        // not the one of this wrapper.
        return base_->xOpen(base_, name, file, flags, outFlags);
    }
    static int access(sqlite3_vfs*, const char* name, int flags, int* result) {
        // Unlike the troubles in open, this one strikes whatever name SQLite asks about.
        if (kind_ == Kind::IoError) {
            errno = EIO;
            return SQLITE_IOERR_ACCESS;
        }
        return base_->xAccess(base_, name, flags, result);
    }

    static inline Kind kind_;
    static inline sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
};

struct Passing {
    const char* name;
    const char* cause; // what the message must say
    // Tries to open the store at `path` while the trouble lasts; returns the error's text.
    std::function<std::string(const std::string& path)> open;
};

void PrintTo(const Passing& p, std::ostream* os) { *os << p.name; }

// An empty result means the open succeeded, which makes the callers' searches for a file name or a
// cause fail.
std::string openError(const std::string& path) {
    try {
        SqliteStore::open(path);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// The store is already gone when openError returns, so the VFS can be unregistered at the end of
// this function.
std::string openErrorWith(TroubledVfs::Kind kind, const std::string& path) {
    TroubledVfs vfs(kind);
    return openError(path);
}

const Passing kPassings[] = {
    {"NoPermission", "Permission denied", [](const std::string& p) {
         // The folder is opened to everyone so that the player can still reach it and create files
         // there; the trouble then comes from the save file alone.
         storetest::fs::permissions(storetest::fs::path(p).parent_path(), storetest::fs::perms::all);
         storetest::fs::permissions(p, storetest::fs::perms::none);
         // Root may open a file whatever its permission bits say, so the rights are given up
         // first, in a child to leave the test run's own rights as they are.
         std::string error = storetest::errorInChild([&] {
             storetest::becomePlayerWithoutRootRights();
             SqliteStore::open(p);
         });
         // The test body reads the file and reopens it afterwards, which needs these rights back
         // when the tests don't run as root.
         storetest::fs::permissions(p, storetest::fs::perms::owner_read | storetest::fs::perms::owner_write);
         return error;
     }},
    {"NoFileHandleLeftForTheFile", "Too many open files", [](const std::string& p) {
         return storetest::errorInChild([&] {
             // Room for the lock file, none for the save file itself, and none for UBSan either,
             // which needs two handles to check a virtual call it has not met before
             // (docs/fuzzing.md): the test body opened this store once with room, so the calls of
             // the open are known to it, and the limit goes back before the error is read.
             int next = dup(0);
             close(next);
             rlimit before{};
             getrlimit(RLIMIT_NOFILE, &before);
             rlimit tight = before;
             // dup returned the lowest free handle number, and the limit is one more than the
             // highest number allowed. If next is 5, the limit becomes 6: one file can still open
             // as 5, and a second would need 6 and fails.
             tight.rlim_cur = rlim_t(next) + 1;
             if (setrlimit(RLIMIT_NOFILE, &tight) != 0) throw std::runtime_error("setrlimit");
             try {
                 SqliteStore::open(p);
             } catch (...) {
                 setrlimit(RLIMIT_NOFILE, &before); // the sanitizers want a handle to look at the error
                 throw;
             }
         });
     }},
    {"NoFileHandleLeftForSqlite", "Too many open files",
     [](const std::string& p) { return openErrorWith(TroubledVfs::Kind::NoHandleLeft, p); }},
    {"IoError", "I/O error", [](const std::string& p) { return openErrorWith(TroubledVfs::Kind::IoError, p); }},
    {"ReadOnlyDisk", "read-only", [](const std::string& p) { return openErrorWith(TroubledVfs::Kind::ReadOnlyDisk, p); }},
};

class PassingTroubleTest : public SqliteStoreTest, public testing::WithParamInterface<Passing> {};

TEST_P(PassingTroubleTest, IsAnErrorNamingFileAndCauseAndMovesNothing) {
    {
        auto s = SqliteStore::open(path);
        s->write("Cash", 1500);
        s->commit();
    }
    foldWal(path); // the trouble is the file's, not a companion's
    const std::string original = readBytes(path);

    std::string error = GetParam().open(path);
    EXPECT_NE(error.find("'" + path + "'"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().cause), std::string::npos) << error;
    EXPECT_EQ(readBytes(path), original);
    EXPECT_FALSE(storetest::fs::exists(path + ".corrupt-1"));

    // Once the trouble has passed, the progress is all there.
    EXPECT_EQ(reopen()->read("Cash"), 1500);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PassingTroubleTest, testing::ValuesIn(kPassings),
                         [](const testing::TestParamInfo<Passing>& info) { return std::string(info.param.name); });

// --- What the store refuses to use ----------------------------------------------------------------

struct Blocker {
    const char* name;
    const char* suffix; // which of the store's names it takes
    const char* kind;   // what the message calls it
    std::function<void(const std::string& at)> make;
};

void PrintTo(const Blocker& b, std::ostream* os) { *os << b.name; }

// An existing file has to go first because mkfifo refuses a name that is taken; where there is
// none, remove does nothing. A failed ASSERT returns only from here, so the test body asks for it.
void makeFifo(const std::string& at) {
    storetest::fs::remove(at); // the lock file stays after a store closes
    ASSERT_EQ(mkfifo(at.c_str(), 0644), 0);
}

const Blocker kBlockers[] = {
    {"FifoAsTheFile", "", "a FIFO", makeFifo},
    {"FolderAsTheWal", "-wal", "a folder", [](const std::string& at) { storetest::fs::create_directory(at); }},
    {"FifoAsTheShm", "-shm", "a FIFO", makeFifo},
    {"FifoAsTheLock", SqliteStore::kLockSuffix, "a FIFO", makeFifo},
};

class NotAPlainFileTest : public SqliteStoreTest, public testing::WithParamInterface<Blocker> {};

TEST_P(NotAPlainFileTest, IsRefusedByNameBeforeSqliteOpensIt) {
    const Blocker& b = GetParam();
    const bool companion = *b.suffix != 0;
    if (companion) {
        {
            auto s = SqliteStore::open(path);
            s->write("Cash", 1500);
            s->commit();
        }
        foldWal(path); // the companions' names are free, as after a checkpoint
    }
    const std::string taken = path + b.suffix;
    b.make(taken);
    ASSERT_FALSE(HasFatalFailure());

    // Returning at all is the first check: SQLite would wait for good for a FIFO's writer.
    std::string error = openError(path);
    EXPECT_NE(error.find("'" + taken + "' is " + b.kind), std::string::npos) << error;
    EXPECT_FALSE(storetest::fs::exists(path + ".corrupt-1"));
    EXPECT_FALSE(storetest::fs::is_regular_file(taken)) << "it was replaced";

    storetest::fs::remove(taken);
    EXPECT_EQ(reopen()->read("Cash"), companion ? 1500 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAPlainFileTest, testing::ValuesIn(kBlockers),
                         [](const testing::TestParamInfo<Blocker>& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, ALinkIsFollowedToWhatItNames) {
    // To a device: refused under the device's name.
    storetest::fs::create_symlink("/dev/null", path);
    EXPECT_NE(openError(path).find("'/dev/null' is a device"), std::string::npos) << openError(path);

    // To a file elsewhere: that file is the store, with its companions and lock beside it.
    storetest::fs::remove(path);
    storetest::fs::create_directory(dir / "elsewhere");
    const std::string real = dir / "elsewhere/real.db";
    storetest::fs::create_symlink(real, path);
    {
        auto s = SqliteStore::open(path);
        s->write("Cash", 1500);
        s->commit();
        EXPECT_TRUE(storetest::fs::exists(real + SqliteStore::kLockSuffix));
        // The lock belongs to the file the link leads to, so opening by the link and opening by
        // the real name shut each other out.
        EXPECT_THROW(SqliteStore::open(real), std::runtime_error) << "the same store under its own name";
    }
    EXPECT_EQ(RawDb(real).value("Cash"), 1500);
    // The list holds names, whether or not the files exist at the moment: after the clean close
    // there is no WAL, and it is still listed.
    EXPECT_EQ(SqliteStore::files(path), (std::vector<std::string>{real, real + "-wal", real + "-shm", real + "-journal",
                                                                  real + SqliteStore::kLockSuffix}));
}

// A save that is a link out of its folder to a file that is not a save: the game refuses it and
// moves nothing, neither the file the link names nor the link.
TEST_F(SqliteStoreTest, ALinkOutOfTheFolderToAFileThatIsNoSaveIsRefusedAndLeftAlone) {
    path = dir / "data/progress.db";
    const std::string notes = dir / "notes.txt";
    writeBytes(notes, std::string(5000, 'n'));
    storetest::fs::create_directory(dir / "data");
    storetest::fs::create_symlink(notes, path);
    const std::string error = openError(path);
    EXPECT_NE(error.find("is a link to '" + notes + "', outside its folder, and that file is not saved progress"),
              std::string::npos) << error;
    EXPECT_EQ(readBytes(notes), std::string(5000, 'n'));
    EXPECT_TRUE(storetest::fs::is_symlink(path));
    EXPECT_FALSE(storetest::fs::exists(notes + ".corrupt-1"));
    EXPECT_FALSE(storetest::fs::exists(path + ".corrupt-1"));
}

TEST_F(SqliteStoreTest, AnyOtherSpellingOfOneOfItsFilesIsKnownForIt) {
    namespace fs = storetest::fs;
    SqliteStore::open(path); // leaves the file and its lock; the WAL went with the clean close
    ASSERT_FALSE(fs::exists(path + "-wal"));
    fs::create_directory(dir / "sub");
    fs::create_symlink(path, dir / "link.db");
    fs::create_symlink(path + "-wal", dir / "to-the-wal"); // leads nowhere yet
    // A hard link has a path of its own that no resolving of links leads back to the store, so it
    // is recognised only by being the same file on disk. The copy made next has equal bytes but is
    // another file and must not match.
    fs::create_hard_link(path, dir / "hard.db");
    fs::copy_file(path, dir / "copy.db");
    const std::string relative = fs::relative(path, fs::current_path()).string();

    // Each pair is a spelling and the store's own name for that file, or an empty string if it is
    // none of them. Some names match without a file behind them, such as progress.db-shm and the
    // link to the absent WAL. Kept copies and the folder itself don't count.
    const std::vector<std::pair<std::string, std::string>> cases{
        {path, path},
        {dir / "sub/../progress.db", path},
        {relative, path},
        {dir / "link.db", path},
        {dir / "hard.db", path},
        {path + "-wal", path + "-wal"},
        {dir / "sub/../progress.db-shm", path + "-shm"},
        {dir / "to-the-wal", path + "-wal"},
        {path + SqliteStore::kLockSuffix, path + SqliteStore::kLockSuffix},
        {dir / "copy.db", ""},
        {dir / "trace.jsonl", ""},
        {path + ".corrupt-1", ""},
        {dir.path().string(), ""},
    };
    for (const auto& [other, named] : cases) EXPECT_EQ(SqliteStore::fileNamedBy(path, other), named) << other;
}

TEST_F(SqliteStoreTest, FilesThePlayerCannotWriteAreFoundAtOpenNotAtTheFirstCommit) {
    namespace fs = storetest::fs;
    // A game run once with other rights (as root, say) was killed and left its WAL behind.
    int status = storetest::runInChild([&] {
        auto s = SqliteStore::open(path);
        s->write("Cash", 1500);
        s->commit();
        raise(SIGKILL);
    });
    ASSERT_TRUE(storetest::killedBySigkill(status)) << "child status " << status;
    ASSERT_TRUE(fs::exists(path + "-wal"));

    const fs::perms everyone = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // With the folder open to everyone, the only obstacle for the player is the one file made
    // read-only in each round.
    fs::permissions(dir.path(), fs::perms::all);
    for (const char* suffix : {"", "-wal"}) {
        SCOPED_TRACE(std::string("read-only: progress.db") + suffix);
        // All four files are reset in each round, which also undoes the read-only file of the
        // round before. They belong to the user who runs the tests, so the player needs the rights
        // given to others.
        for (const std::string& name : {path, path + "-wal", path + "-shm", path + SqliteStore::kLockSuffix})
            fs::permissions(name, everyone);
        fs::permissions(path + suffix, readOnly);
        // After the kill the commit may exist only in the WAL. A failed open that emptied or
        // rewrote it would lose the 1500, so its bytes are compared afterwards.
        const std::string wal = readBytes(path + "-wal");

        std::string error = storetest::errorInChild([&] {
            storetest::becomePlayerWithoutRootRights();
            SqliteStore::open(path);
        });
        EXPECT_NE(error.find("'" + path + suffix + "'"), std::string::npos) << error;
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
        EXPECT_EQ(readBytes(path + "-wal"), wal);
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    }
    // The second round left the WAL read-only, which would stop this reopen too when the tests
    // don't run as root.
    for (const std::string& name : {path, path + "-wal"}) fs::permissions(name, everyone);
    EXPECT_EQ(reopen()->read("Cash"), 1500);
}

} // namespace
