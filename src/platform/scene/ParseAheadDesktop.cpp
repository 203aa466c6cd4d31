// The desktop's parse ahead: a large text on a thread of its own, on another core than the build's.
#include "platform/scene/ParseAhead.h"

#include <pthread.h>
#include <sched.h>

namespace rt {

namespace {

// The cores this process may run on; false when it is fewer than two (the two threads would only
// take turns on one).
bool twoCores(cpu_set_t& allowed) {
    CPU_ZERO(&allowed);
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) >= 2;
}

} // namespace

bool ParseAhead::threaded() {
    cpu_set_t allowed;
    return twoCores(allowed);
}

void ParseAhead::start() {
    cpu_set_t allowed;
    if (text_.size() < kThreadFrom || !twoCores(allowed)) {
        parseAll(false);
        return;
    }
    thread_ = std::thread([this] { parseAll(true); });
    // Kept off the build's core: left to itself, the scheduler may start the parse beside the
    // build on one core, and the two then take turns (measured on a load pinned to two cores).
    int here = sched_getcpu();
    if (here >= 0 && here < CPU_SETSIZE && CPU_ISSET(here, &allowed)) {
        CPU_CLR(here, &allowed);
        pthread_setaffinity_np(thread_.native_handle(), sizeof allowed, &allowed);
    }
}

} // namespace rt
