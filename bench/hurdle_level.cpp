// One full hurdle-course level of the generated SampleScene1 scene, driven by the autopilot to
// its end, headless at the fixed 1/60 s step: the figure is simulated seconds per wall-clock
// second. Level 3 races a rival on a spline path; level 6 has a hump and a rival; level 9 is
// the longest.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/shell/Autopilot.h"
#include "app/shell/Options.h"
#include "app/shell/Session.h"
#include "platform/core/Outcome.h"
#include "platform/core/Runtime.h"

namespace {

void HurdleLevelByAutopilot(benchmark::State& state) {
    int level = int(state.range(0));
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        shell::Options options;
        options.scene = "SampleScene1";
        options.level = level;
        options.bus = 0;
        options.dataDir = (std::filesystem::temp_directory_path() / "busgame-bench-hurdle").string();
        std::ostringstream notices;
        shell::Session session(options, notices);
        session.loadFirstScene();
        rt::Runtime& rt = session.runtime();
        auto autopilot = shell::Autopilot::create(rt, nullptr);
        auto begin = std::chrono::steady_clock::now();
        rt::Outcome& outcome = rt.system<rt::Outcome>();
        while (outcome.latest() == rt::Outcome::Result::None && rt.time().realTime() < 120) {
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
BENCHMARK(HurdleLevelByAutopilot)->Arg(3)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
