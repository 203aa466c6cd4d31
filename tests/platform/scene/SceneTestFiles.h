#pragma once
// Files on disk for the scene tests: a throwaway root with scenes/ and assets/, and WAV bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace scenetest {

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A PCM WAV file; `extra` is spliced in as a chunk of that id before the data chunk.
inline std::string makeWav(int sampleRate, int channels, int bits, uint32_t frames, int format = 1,
                           const std::string& extraId = {}, const std::string& extraBody = {}) {
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    int block = channels * bits / 8;
    std::string fmt = u16(format) + u16(channels) + u32(sampleRate) + u32(sampleRate * block) + u16(block) + u16(bits);
    std::string body = "WAVE" + ("fmt " + u32(16) + fmt);
    if (!extraId.empty())
        body += extraId + u32(uint32_t(extraBody.size())) + extraBody + (extraBody.size() % 2 ? std::string(1, '\0') : "");
    body += "data" + u32(frames * block) + std::string(frames * block, '\0');
    return "RIFF" + u32(uint32_t(body.size())) + body;
}

// A fresh folder per test under the test temp dir, removed afterwards. The process id is part of
// its name, so two test runs on one machine (two checkouts, or CI beside a developer) never share it.
class TempRoot : public ::testing::Test {
protected:
    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = std::filesystem::path(::testing::TempDir()) / ("busgame_scene_" + std::to_string(getpid()) + "_" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void write(const std::string& relative, const std::string& bytes) { writeFile(root_ / relative, bytes); }
    std::string root() const { return root_.string(); }

    std::filesystem::path root_;
};

} // namespace scenetest
