// busgame-sim: the game without a window, at a fixed frame step, driven by a script of timed
// actions; it writes a trace of JSON lines and tells the outcome in its exit code. See
// docs/sim.md.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/Autopilot.h"
#include "app/shell/CampaignPlayer.h"
#include "app/shell/Options.h"
#include "app/shell/Script.h"
#include "app/shell/Session.h"
#include "app/sim/Runner.h"
#include "platform/core/FatalError.h"
#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerStore.h"

// A sanitizer build tears everything down, so its leak check still sees every allocation.
#if defined(__SANITIZE_ADDRESS__)
#define BUSGAME_SIM_FULL_TEARDOWN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BUSGAME_SIM_FULL_TEARDOWN 1
#endif
#endif

namespace {

#ifndef BUSGAME_SIM_FULL_TEARDOWN
// The run is over and its outcome known: close what must be closed -- the trace file and the
// saved progress, which the runner has committed -- and let the process go without taking the
// scene, the physics world and the runtime apart piece by piece (thousands of frees that change
// nothing outside: the runtime commits nothing while it ends, and the trace is detached).
[[noreturn]] void quickExit(shell::Session& session, int code) {
    rt::Runtime& rt = session.runtime();
    rt.trace().setSink(nullptr);
    rt.trace().setOwnedSink(nullptr);
    rt.setStore(std::make_unique<rt::MemoryStore>());
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(code);
}
#endif

int fail(int code, const std::string& message) {
    std::cerr << "busgame-sim: " << message << '\n';
    return code;
}

int runSim(int argc, char** argv) {
    shell::Options options;
    try {
        options = shell::Options::parse(argc, argv, shell::Options::Program::Sim);
    } catch (const shell::UsageError& e) {
        return fail(sim::RunResult::BadInput, std::string(e.what()) + " (see busgame-sim --help)");
    }
    if (options.help) {
        std::cout << shell::Options::usage(shell::Options::Program::Sim);
        return 0;
    }

    try {
        // The script is read before anything is opened, so a bad line touches nothing.
        shell::Session::registerTypes();
        std::optional<shell::Script> script;
        if (!options.script.empty()) script = shell::Script::load(options.script, rt::TypeRegistry::global());

        // The progress is the SQLite file in the data folder, natively and under node alike (node
        // has the real files and no page).
        std::unique_ptr<rt::PlayerStore> store = rt::PlayerStore::desktop();
        shell::Session session(options, std::cerr, *store);
        session.loadFirstScene();

        std::unique_ptr<shell::Autopilot> autopilot;
        if (options.campaign) {
            // Progress lines on standard output, unless the trace has it.
            autopilot = std::make_unique<shell::CampaignPlayer>(options.trace == "-" ? &std::cerr : &std::cout);
        } else if (options.autopilot) {
            std::string why;
            autopilot = shell::Autopilot::create(session.runtime(), &why);
            if (!autopilot) return fail(sim::RunResult::BadInput, "--autopilot: " + why);
        }

        sim::Runner runner(session.runtime(), options, script ? &*script : nullptr, std::move(autopilot));
        sim::RunResult result = runner.run();
        if (!result.message.empty()) fail(result.exitCode, result.message);
#ifndef BUSGAME_SIM_FULL_TEARDOWN
        quickExit(session, result.exitCode);
#endif
        return result.exitCode;
    } catch (const shell::ScriptError& e) {
        return fail(sim::RunResult::BadInput, e.what());
    } catch (const shell::BootError& e) {
        return fail(sim::RunResult::BadInput, e.what());
    } catch (const rt::FatalError& e) {
        return fail(sim::RunResult::Fatal, std::string("fatal error: ") + e.what());
    } catch (const std::exception& e) {
        return fail(sim::RunResult::Fatal, std::string("fatal error: ") + e.what());
    }
}

} // namespace

int main(int argc, char** argv) { return runSim(argc, argv); }
