// One whole level of each level scene, driven by the autopilot headless at the fixed 1/60 s
// step, as simulated seconds per wall-clock second (real seconds of frames, so the coin course's
// slow shots count at the length a player sits through them). The scene load is not counted.
//   bench_level_by_autopilot --benchmark_filter=Route
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "BenchFolder.h"
#include "app/shell/Autopilot.h"
#include "app/shell/Options.h"
#include "app/shell/Session.h"
#include "courses/CheckPointManager2.h"
#include "platform/core/Outcome.h"
#include "platform/core/Runtime.h"
#include "platform/store/PlayerStore.h"

namespace {

// `cap`: real seconds after which the level counts as not completed.
void LevelByAutopilot(benchmark::State& state, const std::string& scene, double cap) {
    const int level = int(state.range(0));
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        CheckPointManager2::coins = 0; // a new run's counter
        shell::Options options;
        options.scene = scene;
        options.level = level;
        options.bus = 0;
        BenchFolder folder("busgame-bench-" + scene);
        options.dataDir = folder.path();
        std::ostringstream notices;
        std::unique_ptr<rt::PlayerStore> store = rt::PlayerStore::desktop();
        shell::Session session(options, notices, *store);
        session.loadFirstScene();
        rt::Runtime& rt = session.runtime();
        auto autopilot = shell::Autopilot::create(rt, nullptr);
        auto begin = std::chrono::steady_clock::now();
        rt::Outcome& outcome = rt.system<rt::Outcome>();
        while (outcome.latest() == rt::Outcome::Result::None && rt.time().realTime() < cap) {
            autopilot->drive(rt);
            rt.frame(1.0 / 60);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += rt.time().realTime();
        if (outcome.latest() != rt::Outcome::Result::Completed) state.SkipWithError("the level did not complete");
    }
    state.counters["simulated_s"] = simulated / double(state.iterations());
    state.counters["times_real_time"] = wall > 0 ? simulated / wall : 0;
}

// Route levels 1 and 8 (a short one, the largest); hurdle levels with the rival van; coin levels 0
// (straight) and 9 (the sharpest bends, the most coins and rollers).
BENCHMARK_CAPTURE(LevelByAutopilot, Route, std::string("GamePlay"), 405.0)
    ->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(LevelByAutopilot, Hurdle, std::string("SampleScene1"), 120.0)
    ->Arg(3)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(LevelByAutopilot, Coin, std::string("SampleScene2"), 300.0)
    ->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
