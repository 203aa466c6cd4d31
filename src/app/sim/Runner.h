#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/shell/Autopilot.h"
#include "app/shell/Options.h"
#include "app/shell/Script.h"
#include "platform/core/Fwd.h"

namespace shell {
class CampaignPlayer;
}

namespace sim {

// How a headless run ended.
struct RunResult {
    enum Code { Ok = 0, LevelFailed = 1, BadInput = 2, Fatal = 3 };
    int exitCode = Ok;
    std::string reason;  // for the trace: "seconds", "stop", "quit", "outcome", "expect", "script", ...
    std::string message; // for standard error; "" when there is nothing to say
};

// Runs frames of a fixed length until the run is over:
//   - the script's "stop", the game's quit, or --seconds of frames: exit 0, or 1 when the latest
//     level outcome the game reported was a failure;
//   - with --autopilot the first outcome decides the run (completed 0, failed 1) and ends it,
//     at once or, with --after-outcome S, S real seconds later, in which the autopilot no longer
//     drives and the script goes on (a stop, a quit or --seconds end it sooner, with the same
//     code); running out of --seconds before an outcome is a failure too (1);
//   - a script expectation that does not hold: 1;
//   - a script action that names no object, or a scene that fails to load mid-run: 2;
//   - an rt::FatalError (or any other exception) escaping a frame: 3.
//   - with --campaign (the autopilot is a shell::CampaignPlayer) outcomes do not end the run: the
//     campaign does, finished (0) or failed (1, the message names the level), and running out of
//     --seconds (default: no limit) before it finishes is a failure too;
// Before each frame the script's actions of that moment are applied, then the autopilot drives.
// With --pose-every S, after each frame that reaches the next multiple of S seconds of game time,
// the running player bus's pose is traced ("pose").
// The trace ends with a "run_end" line: the runner writes nothing more to it, and detaches it so
// that tearing the runtime down writes nothing either.
class Runner {
public:
    Runner(rt::Runtime& rt, const shell::Options& options, shell::Script* script,
           std::unique_ptr<shell::Autopilot> autopilot);

    RunResult run();

private:
    RunResult loop();
    RunResult end(RunResult r);
    void tracePose();

    rt::Runtime& rt_;
    double step_;
    double seconds_;
    std::optional<double> poseEvery_;
    double afterOutcome_;   // real seconds
    double nextPoseAt_ = 0; // game seconds
    shell::Script* script_;
    std::unique_ptr<shell::Autopilot> autopilot_;
    shell::CampaignPlayer* campaign_ = nullptr; // the autopilot, when it is the campaign
};

} // namespace sim
