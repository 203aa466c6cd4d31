// The saved progress as the player meets it through busgame-sim: what the runner refuses before
// the first frame (another game on the folder, a trace that would overwrite the save, files it
// could not write), and how it keeps the progress when saving fails while it runs.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("busgame-save-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        data = (dir / "data").string();
        store = data + "/progress.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    e2e::Finished run(std::vector<std::string> args) { return e2e::runSim(args, dir.string()); }

    // As run(), with standard output sent to `stdoutTo` when one is given, and with
    // `asPlayer` without the rights that let root write any file, so that permissions apply to
    // the runner as they do to a player (nothing changes when the tests are not root).
    e2e::Finished runWith(std::vector<std::string> args, bool asPlayer, std::string stdoutTo = "") {
        std::string outPath = stdoutTo.empty() ? (dir / "stdout.txt").string() : stdoutTo;
        std::string errPath = (dir / "stderr.txt").string();
        std::vector<std::string> all = {BUSGAME_SIM_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            int in = ::open("/dev/null", O_RDONLY);
            int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | (stdoutTo.empty() ? O_TRUNC : 0), 0644);
            int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(120);
            constexpr uid_t kNobody = 65534;
            if (asPlayer && geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
                _exit(121);
            execv(argv[0], argv.data());
            _exit(122);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        e2e::Finished f;
        f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        f.out = stdoutTo.empty() ? slurp(outPath) : "";
        f.err = slurp(errPath);
        return f;
    }

    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs SQL on the store file behind the runner's back; returns the first column of the first
    // row, or -1 when there is none.
    long long sql(const std::string& text) {
        sqlite3* db = nullptr;
        long long result = -1;
        if (sqlite3_open(store.c_str(), &db) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 10000);
            sqlite3_stmt* s = nullptr;
            const char* rest = text.c_str();
            while (*rest && sqlite3_prepare_v2(db, rest, -1, &s, &rest) == SQLITE_OK && s) {
                int rc = sqlite3_step(s);
                if (rc == SQLITE_ROW) result = sqlite3_column_int64(s, 0);
                else if (rc != SQLITE_DONE) ADD_FAILURE() << sqlite3_errmsg(db) << " in: " << text;
                sqlite3_finalize(s);
                s = nullptr;
            }
        }
        sqlite3_close(db);
        return result;
    }

    // A store whose commits fail, as on a full disk, until openGate(); reads go on.
    void seedFailingStore() {
        seedStore();
        sql("CREATE TABLE gate(closed INTEGER); INSERT INTO gate VALUES(1);"
            "CREATE TRIGGER full_on_insert BEFORE INSERT ON progress WHEN (SELECT closed FROM gate) "
            "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"
            "CREATE TRIGGER full_on_update BEFORE UPDATE ON progress WHEN (SELECT closed FROM gate) "
            "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    }
    void openGate() { sql("UPDATE gate SET closed = 0"); }
    long long saved(const std::string& key) { return sql("SELECT value FROM progress WHERE key = '" + key + "'"); }

    static bool isStoreNotice(const json& line) {
        return line["event"] == "log" && line["level"] == "warning" &&
               line["text"].get<std::string>().rfind("saved progress not written yet: ", 0) == 0;
    }

    // A store holding Cash 1500, closed.
    void seedStore() {
        auto s = rt::SqliteStore::open(store);
        s->write("Cash", 1500);
        s->commit();
    }

    // A refusal before the first frame: exit 2, one line naming `named`, no frame run.
    static void expectRefused(const e2e::Finished& f, const std::string& named) {
        EXPECT_EQ(f.exitCode, 2) << f.err;
        EXPECT_EQ(f.err.rfind("busgame-sim: ", 0), 0u) << f.err;
        EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << f.err;
        EXPECT_NE(f.err.find("'" + named + "'"), std::string::npos) << f.err;
        EXPECT_EQ(f.out.find("store_write"), std::string::npos) << f.out;
    }

    fs::path dir;
    std::string data, store;
};

} // namespace

TEST_F(SaveFolderTest, ASecondGameOnTheSameFolderIsRefusedUntilTheFirstEnds) {
    {
        e2e::LiveSim first({"--scene", "Demo", "--data-dir", data, "--trace", "-", "--seconds", "100000"});
        std::string line;
        ASSERT_TRUE(first.readLine(line)); // the first scene is loaded, so the store is open
        expectRefused(run({"--scene", "Demo", "--data-dir", data, "--trace", "-", "--seconds", "0.1"}), data);
        // Another spelling of the folder is the same folder.
        expectRefused(run({"--scene", "Demo", "--data-dir", data + "/../data/.", "--seconds", "0.1"}), data);
        first.killHard();
        EXPECT_EQ(first.wait(), -SIGKILL);
    }
    // A killed game leaves no lock behind.
    e2e::Finished f = run({"--scene", "Demo", "--data-dir", data, "--seconds", "0.1"});
    EXPECT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(f.err, "");
}

TEST_F(SaveFolderTest, SaveFilesItCannotUseAreRefusedByNameBeforeTheFirstFrame) {
    using fs::perms;
    const perms everyone = perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
                           perms::others_read | perms::others_write;
    const perms readOnly = perms::owner_read | perms::group_read | perms::others_read;
    struct Case {
        std::string name;
        std::string named;           // the file the message must name
        std::function<void()> make;  // lays out the data folder
    };
    // The player's runs may create files in the folder, and use every file of it but one.
    auto forPlayer = [&](const std::string& file, perms mode) {
        fs::permissions(data, perms::all);
        for (const auto& entry : fs::directory_iterator(data)) fs::permissions(entry.path(), everyone);
        fs::permissions(file, mode);
    };
    std::vector<Case> cases = {
        {"a FIFO named like the save file", store, [&] { ASSERT_EQ(mkfifo(store.c_str(), 0644), 0); }},
        {"a save file the player cannot read", store, [&] {
             seedStore();
             forPlayer(store, perms::none);
         }},
        {"a WAL the player cannot write", store + "-wal", [&] {
             seedStore();
             std::ofstream(store + "-wal").flush(); // left by a run with other rights
             forPlayer(store + "-wal", readOnly);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::create_directories(data);
        c.make();
        ASSERT_FALSE(HasFatalFailure());
        expectRefused(runWith({"--scene", "Demo", "--data-dir", data, "--trace", "-", "--seconds", "0.1"}, true), c.named);
        EXPECT_FALSE(fs::exists(store + ".corrupt-1"));
    }
}

TEST_F(SaveFolderTest, ATraceThatWouldOverwriteTheSaveIsRefusedWhateverItsSpelling) {
    seedStore();
    fs::create_directories(dir / "sub");
    fs::create_symlink(store, dir / "trace-link.jsonl");
    const std::string original = slurp(store);
    const std::string wal = slurp(store + "-wal"); // kept by the session that committed
    const std::string lock = store + rt::SqliteStore::kLockSuffix;
    struct Case {
        std::string trace, named;
    };
    const std::vector<Case> cases = {
        {store, store},
        {(dir / "sub/../data/progress.db").string(), store},
        {fs::relative(store, fs::current_path()).string(), store},
        {(dir / "trace-link.jsonl").string(), store},
        {store + "-wal", store + "-wal"},
        {store + "-shm", store + "-shm"},
        {store + "-journal", store + "-journal"}, // never there in WAL mode
        {lock, lock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        expectRefused(run({"--scene", "Demo", "--data-dir", data, "--trace", c.trace, "--seconds", "0.1"}), c.named);
        EXPECT_EQ(slurp(store), original);
        EXPECT_EQ(slurp(store + "-wal"), wal);
        EXPECT_FALSE(fs::exists(store + "-journal"));
    }
    // Standard output sent to the save file by the caller: too late to save what the shell cut,
    // but nothing more is written into it.
    e2e::Finished f = runWith({"--scene", "Demo", "--data-dir", data, "--trace", "-", "--seconds", "0.1"}, false, store);
    EXPECT_EQ(f.exitCode, 2) << f.err;
    EXPECT_NE(f.err.find("standard output is the saved progress file '" + store + "'"), std::string::npos) << f.err;
    EXPECT_EQ(slurp(store), original);

    // A trace beside the save is fine, and the progress is still all there.
    f = run({"--scene", "Demo", "--data-dir", data, "--trace", data + "/trace.jsonl", "--seconds", "0.1"});
    EXPECT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(rt::SqliteStore::open(store)->read("Cash"), 1500);
}

TEST_F(SaveFolderTest, ACommitThatFailsDuringTheRunIsRetriedAtEveryFrameEndWithOneNotice) {
    seedFailingStore();
    e2e::LiveSim sim({"--scene", "Demo", "--data-dir", data, "--trace", "-", "--seconds", "100000"});
    int notices = 0;
    bool opened = false, savedWhileRunning = false;
    std::string line;
    while (!savedWhileRunning && sim.readLine(line)) {
        json l = json::parse(line);
        if (isStoreNotice(l)) {
            ++notices;
            EXPECT_NE(l["text"].get<std::string>().find("disk is full"), std::string::npos) << l;
        }
        // A second of frames whose commits all failed, then the disk has room again. The run is
        // ahead of its trace as read here, so look at the file after every line from then on.
        if (l["event"] == "log" && l["text"] == "DemoBeacon game tick 1") {
            EXPECT_EQ(saved("DemoRuns"), -1) << "a commit got through the full disk";
            openGate();
            opened = true;
        }
        if (l["event"] == "log" && l["text"] == "DemoBeacon game tick 600") break;
        savedWhileRunning = opened && saved("DemoRuns") == 1;
    }
    ASSERT_TRUE(opened) << "the run ended early";
    // Saved by a frame end of the run, not by its exit: the run is still going.
    EXPECT_TRUE(savedWhileRunning) << "ten minutes of frames and no retry got through";
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(saved("Cash"), 1500);
    sim.killHard();
    EXPECT_EQ(sim.wait(), -SIGKILL);
}

TEST_F(SaveFolderTest, WhenTheLastTryAtExitFailsTooTheRunnerSaysSoAndExitsNonZero) {
    seedFailingStore();
    e2e::Finished f = run({"--scene", "Demo", "--data-dir", data, "--trace", "-", "--seconds", "0.5"});
    EXPECT_EQ(f.exitCode, 3) << f.err;
    EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << f.err;
    EXPECT_EQ(f.err.rfind("busgame-sim: saved progress: ", 0), 0u) << f.err;
    EXPECT_NE(f.err.find("'" + store + "'"), std::string::npos) << f.err;
    EXPECT_NE(f.err.find("disk is full"), std::string::npos) << f.err;
    std::vector<json> trace = e2e::traceLines(f.out);
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), isStoreNotice), 1);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["event"], "run_end");
    EXPECT_EQ(trace.back()["exit"], 3);
    EXPECT_EQ(saved("DemoRuns"), -1);
    EXPECT_EQ(saved("Cash"), 1500);
}
