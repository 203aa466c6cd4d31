// The whole of one autopilot route level, pinned: the hash of its trace is a constant of this
// file. Any change to physics, the vehicle, the game's rules, the scene or the trace's format
// moves it; a change that should move nothing (a refactoring) must leave it alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SimProcess.h"

namespace fs = std::filesystem;

namespace {

// Level 7 has both stops, traffic and the count-down; bus 1 is not the default bus.
constexpr int kLevel = 7;
constexpr int kBus = 1;
constexpr uint64_t kTraceHash = 0xefa5b559e17bf9a7ULL;

uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

} // namespace

TEST(DeterminismTest, TheTraceOfAnAutopilotRouteLevelHashesToItsPinnedValue) {
    fs::path dir = fs::temp_directory_path() / ("busgame-determinism-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::string tracePath = (dir / "trace.jsonl").string();
    e2e::Finished run = e2e::runSim({"--scene", "GamePlay", "--level", std::to_string(kLevel), "--bus",
                                     std::to_string(kBus), "--autopilot", "--data-dir", (dir / "data").string(),
                                     "--trace", tracePath},
                                    dir.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(tracePath, std::ios::binary);
    std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);

    char actual[32];
    std::snprintf(actual, sizeof actual, "0x%016" PRIx64 "ULL", fnv1a(trace));
    EXPECT_EQ(fnv1a(trace), kTraceHash)
        << "the trace of route level " << kLevel << " with bus " << kBus << " changed (" << trace.size()
        << " bytes). If the change is meant (new physics, new rules, a new trace event), set kTraceHash in "
        << __FILE__ << " to " << actual << " in the same commit and say why in its message.";
}
