/*
 * Keeps engine callbacks in two separate lists and runs either one through a shared helper.
 */
#include "platform/vehicle/EngineHooks.h"

#include <utility>

namespace rt {

namespace {

void runAll(const std::vector<EngineHooks::Hook>& hooks, VehicleController& v) {
    // Appending during the loop could reallocate the vector and destroy the std::function being
    // executed.
    auto copy = hooks; // a hook may register another
    for (auto& h : copy) h(v);
}

} // namespace

void EngineHooks::addEngineStopped(Hook h) { stopped_.push_back(std::move(h)); }
void EngineHooks::addEngineStartRequested(Hook h) { startRequested_.push_back(std::move(h)); }

void EngineHooks::engineStopped(VehicleController& v) const { runAll(stopped_, v); }
void EngineHooks::engineStartRequested(VehicleController& v) const { runAll(startRequested_, v); }

} // namespace rt
