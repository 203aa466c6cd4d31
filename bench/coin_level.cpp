// One full coin-course level of the generated SampleScene2, driven by the autopilot from the
// count-down to the end of its fireworks, headless at the fixed 1/60 s step: the figure is
// simulated seconds per wall-clock second (real seconds of frames, slow motion included, so a
// level's slow shots count at the length a player sits through them).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/shell/Autopilot.h"
#include "app/shell/Options.h"
#include "app/shell/Session.h"
#include "courses/CheckPointManager2.h"
#include "platform/core/Outcome.h"
#include "platform/core/Runtime.h"

namespace {

void CoinLevelByAutopilot(benchmark::State& state) {
    int level = int(state.range(0));
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        CheckPointManager2::coins = 0; // a new run's counter
        shell::Options options;
        options.scene = "SampleScene2";
        options.level = level;
        options.bus = 0;
        options.dataDir = (std::filesystem::temp_directory_path() / "busgame-bench-coins").string();
        std::ostringstream notices;
        shell::Session session(options, notices);
        session.loadFirstScene();
        rt::Runtime& rt = session.runtime();
        auto autopilot = shell::Autopilot::create(rt, nullptr);
        auto begin = std::chrono::steady_clock::now();
        rt::Outcome& outcome = rt.system<rt::Outcome>();
        while (outcome.latest() == rt::Outcome::Result::None && rt.time().realTime() < 300) {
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
// The first level (straight) and the last (the sharpest bends, the most coins and rollers).
BENCHMARK(CoinLevelByAutopilot)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
