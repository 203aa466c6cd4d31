/*
 * Runs two independent tick loops: start() launches both coroutines, each suspends at its own
 * timed wait, and each leaves its latest tick number in the member that gameTicks() or realTicks()
 * returns.
 */
#include "app/demo/DemoBeacon.h"

#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/Store.h"

void DemoBeacon::wake() { runtime().log().info("DemoBeacon wake"); }

void DemoBeacon::start() {
    rt::Store& store = runtime().store();
    int32_t runs = store.read(runsKey) + 1;
    store.write(runsKey, runs);
    runtime().log().info("DemoBeacon start, run " + std::to_string(runs));
    startSequence(tickInGameTime());
    startSequence(tickInRealTime());
}

rt::Sequence DemoBeacon::tickInGameTime() {
    // The number is stored after the wait, so it equals the ticks that have passed. With `ticks`
    // at 0 or less, only the closing line is logged.
    for (int i = 1; i <= ticks; ++i) {
        co_await rt::Wait::game(gameInterval);
        gameTicks_ = i;
        runtime().log().info("DemoBeacon game tick " + std::to_string(i));
    }
    runtime().log().info("DemoBeacon game ticks done");
}

rt::Sequence DemoBeacon::tickInRealTime() {
    for (int i = 1; i <= ticks; ++i) {
        co_await rt::Wait::real(realInterval);
        realTicks_ = i;
        runtime().log().info("DemoBeacon real tick " + std::to_string(i));
    }
    runtime().log().info("DemoBeacon real ticks done");
}

void DemoBeacon::describe(rt::TypeBuilder<DemoBeacon>& t) {
    t.field("gameInterval", &DemoBeacon::gameInterval);
    t.field("realInterval", &DemoBeacon::realInterval);
    t.field("ticks", &DemoBeacon::ticks);
    t.field("runsKey", &DemoBeacon::runsKey);
}
