// Every level of every mode as a whole process, the way CI and a tester meet it: busgame-sim
// --autopilot from its start (scene load, store open) to its exit, as simulated seconds per
// wall-clock second. Each level (bus 0) runs once with a trace to learn its simulated length and
// make its store, then five times without; a level's figure is its fastest run (the machine's
// noise only ever adds). At the end one line per mode names its slowest level.
//   taskset -c 2,3 build/release/bench/bench_level_process [--benchmark_filter=hurdle]
// With BUSGAME_SIM_BEFORE naming another busgame-sim (say the build of an earlier commit), each
// run of this build is paired with a run of that one, in turns and on folders of their own, so
// both meet the same moment of a busy machine: `before_x` is that build's fastest, `ratio` the
// median of this build's wall time over that one's, pair by pair.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BenchFolder.h"

extern char** environ;

namespace {

struct Mode {
    const char* name;
    const char* scene;
};
constexpr Mode kModes[] = {{"route", "GamePlay"}, {"hurdle", "SampleScene1"}, {"coin", "SampleScene2"}};

struct Run {
    int exitCode = -1;
    double wall = 0, cpu = 0; // seconds
};

// The build measured against, if any.
const char* beforeBinary() {
    const char* b = std::getenv("BUSGAME_SIM_BEFORE");
    return b && *b ? b : nullptr;
}

// A runner on one level with bus 0 and the extra options; standard output and error go nowhere.
Run runLevel(const std::string& binary, const std::string& scene, int level, const std::string& dataDir,
             const std::vector<std::string>& extra) {
    std::vector<std::string> args = {binary, "--scene", scene, "--level", std::to_string(level),
                                     "--bus", "0", "--autopilot", "--data-dir", dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    posix_spawn_file_actions_destroy(&files);
    return run;
}

// The real time ("rt") of the trace's run_end line: the level's simulated seconds.
double simulatedSeconds(const std::string& tracePath) {
    std::ifstream in(tracePath);
    std::string line, last;
    while (std::getline(in, line))
        if (line.find("\"run_end\"") != std::string::npos) last = line;
    size_t at = last.find("\"rt\":");
    return at == std::string::npos ? 0 : std::stod(last.substr(at + 5));
}

// mode -> level -> fastest times real time, of this build and of the one measured against
std::map<std::string, std::map<int, double>> fastest, fastestBefore;

void LevelProcess(benchmark::State& state, const Mode& mode) {
    const int level = int(state.range(0));
    const char* before = beforeBinary();
    // One folder for the level's runs: the first makes the store, the timed ones open it.
    BenchFolder folder(std::string("busgame-bench-process-") + mode.name + std::to_string(level));
    BenchFolder beforeFolder(std::string("busgame-bench-process-before-") + mode.name + std::to_string(level));
    std::string trace = folder.path() + ".trace";
    Run first = runLevel(BUSGAME_SIM_BINARY, mode.scene, level, folder.path(), {"--trace", trace});
    double simulated = simulatedSeconds(trace);
    std::remove(trace.c_str());
    if (first.exitCode != 0 || simulated <= 0 ||
        (before && runLevel(before, mode.scene, level, beforeFolder.path(), {}).exitCode != 0)) {
        state.SkipWithError("the level did not complete");
        return;
    }
    double cpu = 0, cpuBefore = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        Run b;
        if (before) b = runLevel(before, mode.scene, level, beforeFolder.path(), {});
        Run r = runLevel(BUSGAME_SIM_BINARY, mode.scene, level, folder.path(), {});
        if (r.exitCode != 0 || (before && b.exitCode != 0)) {
            state.SkipWithError("the level did not complete");
            return;
        }
        state.SetIterationTime(r.wall);
        cpu = r.cpu;
        double& best = fastest[mode.name][level];
        best = std::max(best, simulated / r.wall);
        if (before) {
            cpuBefore = b.cpu;
            double& bestBefore = fastestBefore[mode.name][level];
            bestBefore = std::max(bestBefore, simulated / b.wall);
            ratios.push_back(r.wall / b.wall);
        }
    }
    state.counters["simulated_s"] = simulated;
    state.counters["cpu_ms"] = cpu * 1000;
    state.counters["times_real_time"] = fastest[mode.name][level];
    if (before && !ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        state.counters["before_cpu_ms"] = cpuBefore * 1000;
        state.counters["before_x"] = fastestBefore[mode.name][level];
        state.counters["ratio"] = ratios[ratios.size() / 2];
    }
}

void printSlowest(const char* build, const std::map<std::string, std::map<int, double>>& table) {
    for (const auto& [mode, levels] : table) {
        if (levels.empty()) continue;
        auto slowest = levels.begin();
        for (auto it = levels.begin(); it != levels.end(); ++it)
            if (it->second < slowest->second) slowest = it;
        std::printf("%sslowest %s level: %d at %.0fx real time (fastest of its runs)\n", build, mode.c_str(),
                    slowest->first, slowest->second);
    }
}

} // namespace

int main(int argc, char** argv) {
    for (const Mode& mode : kModes)
        benchmark::RegisterBenchmark((std::string("LevelProcess/") + mode.name).c_str(),
                                     [&mode](benchmark::State& s) { LevelProcess(s, mode); })
            ->DenseRange(0, 9)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSlowest("", fastest);
    if (beforeBinary()) printSlowest("before: ", fastestBefore);
    return 0;
}
