#include "app/sim/Runner.h"

#include <cmath>
#include <exception>

#include "app/shell/CampaignPlayer.h"
#include "platform/core/FatalError.h"
#include "platform/core/MathConstants.h"
#include "platform/core/Outcome.h"
#include "platform/core/Runtime.h"
#include "platform/core/Store.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

namespace sim {

namespace {

const char* const kTraceLost = "--trace: the trace could not be written (a full disk or a closed pipe)";

std::string secondsText(double s) {
    std::string t = std::to_string(s);
    while (t.size() > 1 && t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t;
}

// A tenth of a metre, km/h or degree, as the autopilot's own lines: readable, and stable from
// run to run. "+ 0.0" writes a value just below zero as 0, not -0.
double tenths(double v) { return std::round(v * 10) / 10 + 0.0; }

} // namespace

Runner::Runner(rt::Runtime& rt, const shell::Options& options, shell::Script* script,
               std::unique_ptr<shell::Autopilot> autopilot)
    : rt_(rt), step_(options.step), seconds_(options.seconds.value_or(shell::Options::kDefaultSimSeconds)),
      poseEvery_(options.poseEvery), afterOutcome_(options.afterOutcome.value_or(0)), script_(script),
      autopilot_(std::move(autopilot)) {
    campaign_ = dynamic_cast<shell::CampaignPlayer*>(autopilot_.get());
    if (campaign_ && !options.seconds) seconds_ = shell::Options::kMaxSeconds;
    // A headless run never starts the player's browser: the "open_url" line of the trace is
    // where the address goes.
    rt_.app().setUrlOpener([](const std::string&) { return true; });
}

RunResult Runner::run() {
    try {
        return end(loop());
    } catch (const shell::ExpectationFailed& e) {
        return end({RunResult::LevelFailed, "expect", e.what()});
    } catch (const shell::ScriptError& e) {
        return end({RunResult::BadInput, "script", e.what()});
    } catch (const rt::FatalError& e) {
        return end({RunResult::Fatal, "fatal", std::string("fatal error: ") + e.what()});
    } catch (const std::exception& e) {
        // Not the runtime's own kind of error, but a fault all the same: report, never crash.
        return end({RunResult::Fatal, "fatal", std::string("fatal error: ") + e.what()});
    }
}

RunResult Runner::loop() {
    using Result = rt::Outcome::Result;
    int64_t seenReports = 0;
    Result latest = Result::None;
    // With the autopilot the first outcome decides the run, which ends afterOutcome_ real
    // seconds later (at once by default) or sooner by the script, the game or --seconds.
    std::optional<RunResult> decided;
    double endsAt = 0;
    auto plainEnd = [&](const char* reason) {
        if (decided) {
            RunResult r = *decided;
            r.reason = reason;
            return r;
        }
        if (latest == Result::Failed) return RunResult{RunResult::LevelFailed, reason, "the level failed"};
        return RunResult{RunResult::Ok, reason, ""};
    };

    for (;;) {
        // A trace with lines missing would mislead whoever reads it: stop as soon as one is lost.
        if (rt_.trace().failed()) return {RunResult::BadInput, "trace", kTraceLost};
        double now = rt_.time().realTime();
        if (decided && now + rt::Time::kEpsilon >= endsAt) return *decided;
        if (now + rt::Time::kEpsilon >= seconds_) {
            if (campaign_)
                return {RunResult::LevelFailed, "seconds", "campaign: not finished within " + secondsText(seconds_) + " s"};
            if (autopilot_ && !decided)
                return {RunResult::LevelFailed, "seconds",
                        "autopilot: the level did not finish within " + secondsText(seconds_) + " s"};
            return plainEnd("seconds");
        }
        if (script_ && script_->apply(rt_, now)) return plainEnd("stop");
        if (autopilot_ && !decided) autopilot_->drive(rt_);

        rt_.frame(step_);

        if (auto err = rt_.lastLoadError()) return {RunResult::BadInput, "scene", *err};
        if (poseEvery_ && rt_.time().time() + rt::Time::kEpsilon >= nextPoseAt_) tracePose();
        if (campaign_) {
            // The campaign reads the outcomes itself; it alone ends the run.
            if (campaign_->state() == shell::CampaignPlayer::State::Finished) return {RunResult::Ok, "campaign", ""};
            if (campaign_->state() == shell::CampaignPlayer::State::Failed)
                return {RunResult::LevelFailed, "campaign", campaign_->message()};
            if (rt_.app().quitRequested()) return plainEnd("quit");
            continue;
        }
        if (auto* outcome = rt_.findSystem<rt::Outcome>(); outcome && outcome->reports() > seenReports) {
            seenReports = outcome->reports();
            latest = outcome->latest();
            if (autopilot_ && !decided) {
                decided = latest == Result::Completed
                              ? RunResult{RunResult::Ok, "outcome", ""}
                              : RunResult{RunResult::LevelFailed, "outcome", "autopilot: the level failed"};
                if (afterOutcome_ <= 0) return *decided;
                endsAt = rt_.time().realTime() + afterOutcome_;
                // The autopilot lets go of the controls: what follows is the game's and the script's.
                rt_.input().clear();
            }
        }
        if (rt_.app().quitRequested()) return plainEnd("quit");
    }
}

void Runner::tracePose() {
    // The next multiple of the interval after now: a frame longer than the interval, or a time
    // scale above 1, skips poses rather than bunching them.
    double now = rt_.time().time();
    nextPoseAt_ = (std::floor((now + rt::Time::kEpsilon) / *poseEvery_) + 1) * *poseEvery_;
    rt::VehicleController* bus = rt::VehicleController::findPlayer(rt_);
    if (!bus) return; // a menu, or a level before its bus runs
    const rt::Transform& t = bus->object().transform();
    rt::Vec3 pos = t.position(), ahead = t.forward();
    // Compass heading of the bus's forward axis: 0 along +Z, 90 along +X (a right turn).
    double heading = std::atan2(double(ahead.x), double(ahead.z)) * rt::kRadToDeg;
    heading = tenths(heading < 0 ? heading + 360 : heading);
    if (heading >= 360) heading = 0;
    auto* body = bus->object().getComponent<rt::RigidBody>();
    rt_.trace().event("pose", {{"x", tenths(pos.x)}, {"y", tenths(pos.y)}, {"z", tenths(pos.z)}, {"heading", heading},
                               {"kmh", tenths(bus->speedKmh())}, {"held", body && body->isKinematic()}});
}

RunResult Runner::end(RunResult r) {
    // Every way out but a fatal error leaves between two frames, where all writes belong to
    // whole frames (or to the first scene's wakes, which no frame has committed yet when a
    // script stops at 0 s): commit them. A fatal error stopped a frame halfway; its writes go.
    if (r.exitCode != RunResult::Fatal) {
        try {
            rt_.store().flush();
        } catch (const std::exception& e) {
            r = {RunResult::Fatal, "fatal", std::string("saved progress: ") + e.what()};
        }
    }
    rt::TraceFields fields = {{"reason", r.reason}, {"exit", r.exitCode}};
    if (!r.message.empty()) fields.emplace_back("message", r.message);
    if (auto* outcome = rt_.findSystem<rt::Outcome>()) fields.emplace_back("outcome", rt::Outcome::name(outcome->latest()));
    rt::Trace& trace = rt_.trace();
    trace.event("run_end", fields);
    if (trace.failed() && r.exitCode == RunResult::Ok) r = {RunResult::BadInput, "trace", kTraceLost};
    // The run is over: what the teardown of the runtime does later (sounds stopping, objects
    // going) is not part of it, and run_end stays the last line a reader sees.
    trace.setSink(nullptr);
    trace.setListener(nullptr);
    return r;
}

} // namespace sim
