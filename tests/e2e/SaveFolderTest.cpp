// The saved progress as the player meets it through busgame-sim: what the runner refuses before
// the first frame (another game on the folder, a trace that would overwrite the save, files it
// could not write), and how it keeps the progress when saving fails while it runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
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
