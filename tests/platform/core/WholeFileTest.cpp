// Reading a file whole: only a regular file, only up to its cap, and every refusal says why.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/WholeFile.h"

namespace fs = std::filesystem;
using rt::WholeFile;

namespace {

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string at(const std::string& name) const { return (dir / name).string(); }
    std::string error(const std::string& path, uint64_t limit = 1024) {
        try {
            WholeFile::read(path, limit);
        } catch (const rt::WholeFileError& e) {
            return e.what();
        }
        return "";
    }

    fs::path dir = fs::temp_directory_path() / ("busgame-wholefile-" + std::to_string(getpid()));
};

} // namespace

TEST_F(WholeFileTest, ReadsARegularFileUpToItsCapAndThroughALink) {
    std::ofstream(at("a.txt"), std::ios::binary) << std::string(1024, 'x');
    fs::create_symlink(at("a.txt"), at("link"));
    EXPECT_EQ(WholeFile::read(at("a.txt"), 1024), std::string(1024, 'x'));
    EXPECT_EQ(WholeFile::read(at("link"), 1024).size(), 1024u);
    EXPECT_EQ(WholeFile::whyNotReadable(at("link")), "");
    std::ofstream(at("empty"));
    EXPECT_EQ(WholeFile::read(at("empty"), 0), "");
}

// None of these may block or read without end; each is named for what it is.
TEST_F(WholeFileTest, WhatIsNotARegularFileIsRefusedForWhatItIs) {
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", at("zero"));
    fs::create_directory(at("folder"));
    std::ofstream(at("big"), std::ios::binary) << std::string(1025, 'x');
    struct Case {
        std::string path, reason;
    } cases[] = {
        {at("missing"), "no such file"},
        {at("folder"), "a folder, not a file"},
        {at("fifo"), "a FIFO, not a regular file"},
        {at("zero"), "a device, not a regular file"},
        {at("big"), "larger than 1024 bytes"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(error(c.path).find(c.reason), std::string::npos) << c.path << ": " << error(c.path);
        if (c.reason.find("larger") == std::string::npos) EXPECT_EQ(WholeFile::whyNotReadable(c.path), c.reason);
    }
    EXPECT_EQ(WholeFile::sizeText(16u << 20), "16 MB");
}

TEST_F(WholeFileTest, NoFileHandleLeftGivesTheSystemsReason) {
    std::ofstream(at("a.txt")) << "x";
    // Every handle in use: the next open fails with EMFILE. UBSan needs two free handles for a
    // check of its own (docs/fuzzing.md): the read runs once with room first, so that its checks
    // are made and kept, and the limit goes back before anything else runs.
    WholeFile::read(at("a.txt"), 16);
    rlimit before{};
    getrlimit(RLIMIT_NOFILE, &before);
    int next = dup(0);
    close(next);
    rlimit tight = before;
    tight.rlim_cur = rlim_t(next);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::string why;
    try {
        WholeFile::read(at("a.txt"), 16);
    } catch (const rt::WholeFileError& e) {
        setrlimit(RLIMIT_NOFILE, &before);
        why = e.what();
    }
    setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_EQ(why, "cannot open the file (Too many open files)");
}
