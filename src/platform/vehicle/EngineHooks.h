#pragma once
#include <functional>
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/core/System.h"
#include "platform/vehicle/Fwd.h"

namespace rt {

// The vehicle kit's hook points, on which game code registers its reactions to the engine
// switch: after every engine stop (the engine already marked as not running), and in the
// engine toggle after an engine start has been requested. One set per runtime
// (runtime.system<EngineHooks>()); a fresh runtime has none.
class EngineHooks : public System {
public:
    using Hook = std::function<void(VehicleController&)>;

    explicit EngineHooks(Runtime&) {}

    void addEngineStopped(Hook h);
    void addEngineStartRequested(Hook h);

    // Run by the vehicle, in the order the hooks were added. A hook added while they run
    // waits for the next time.
    void engineStopped(VehicleController& v) const;
    void engineStartRequested(VehicleController& v) const;

private:
    std::vector<Hook> stopped_, startRequested_;
};

} // namespace rt
