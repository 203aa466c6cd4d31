#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Fwd.h"

// Shows the runtime's clocks in the trace. At start it counts the run in the saved progress
// (`runsKey`, once), then runs two timed sequences side by side: one ticking every
// `gameInterval` seconds of game time, which the time scale slows or freezes, and one ticking
// every `realInterval` seconds of real time, which ignores it. Each tick is a log line.
class DemoBeacon : public rt::Component {
public:
    float gameInterval = 1;
    float realInterval = 1;
    int ticks = 5;
    std::string runsKey = "DemoRuns";

    int gameTicks() const { return gameTicks_; }
    int realTicks() const { return realTicks_; }

    void wake() override;
    void start() override;
    static void describe(rt::TypeBuilder<DemoBeacon>& t);

private:
    rt::Sequence tickInGameTime();
    rt::Sequence tickInRealTime();

    int gameTicks_ = 0;
    int realTicks_ = 0;
};
