// Cost of the runtime's frame loop itself: an empty frame, and a frame of 1,000 scene objects
// each running a trivial component while 100 sequences wait and resume.
#include <benchmark/benchmark.h>

#include "platform/core/Runtime.h"

namespace {

struct Counter : rt::Component {
    int frames = 0;
    void update() override { ++frames; }
};

struct Ticker : rt::Component {
    int ticks = 0;
    rt::Sequence loop() {
        for (;;) {
            co_await rt::Wait::game(0.05);
            ++ticks;
        }
    }
    void start() override { startSequence(loop()); }
};

void EmptyFrame(benchmark::State& state) {
    rt::Runtime runtime;
    for (auto _ : state) runtime.frame(1.0 / 60);
}
BENCHMARK(EmptyFrame);

void ThousandObjectsHundredSequences(benchmark::State& state) {
    rt::Runtime runtime;
    for (int i = 0; i < 1000; ++i) {
        rt::SceneObject& o = runtime.createObject("O" + std::to_string(i));
        o.addComponent<Counter>();
        if (i % 10 == 0) o.addComponent<Ticker>();
    }
    runtime.frame(1.0 / 60);
    for (auto _ : state) runtime.frame(1.0 / 60);
    state.counters["sequences"] = double(runtime.sequenceCount());
}
BENCHMARK(ThousandObjectsHundredSequences);

} // namespace
