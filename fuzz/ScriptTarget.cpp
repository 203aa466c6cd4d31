// Runner scripts are written by hand: a bad line must give a script error naming the line, and
// a script that parses must play without crashing the game, whatever its times and values.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/Options.h"
#include "app/shell/Script.h"
#include "app/sim/Runner.h"
#include "fuzz/FuzzTargets.h"
#include "platform/core/Runtime.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/MemoryStore.h"

namespace fuzz {

namespace {

constexpr const char* kFile = "fuzz.script";
// Small enough to load for every input, and with components that read the clock both ways.
constexpr const char* kScene = "Demo";

} // namespace

Outcome runScript(std::string_view input) {
    std::optional<shell::Script> script;
    try {
        script = shell::Script::parse(std::string(input), kFile, gameTypes());
    } catch (const shell::ScriptError& e) {
        std::string message = e.what();
        require(message.rfind(std::string(kFile) + ":", 0) == 0, "a script error starts with the file's name");
        return Outcome::Checked;
    }

    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
    rt.log().setSink([](rt::Log::Level, const std::string&) {});
    rt.setSceneSource(std::make_unique<rt::SceneFiles>(BUSGAME_SOURCE_ROOT, gameTypes()));
    rt.loadSceneNow(kScene);

    shell::Options options;
    options.seconds = kScriptSeconds;
    sim::RunResult result = sim::Runner(rt, options, &*script, nullptr).run();
    // A script that names an object the scene lacks is bad input (2); a fatal error (3) is the
    // game's fault, whatever the script asked.
    if (result.exitCode == sim::RunResult::Fatal) std::fprintf(stderr, "%s\n", result.message.c_str());
    require(result.exitCode != sim::RunResult::Fatal, "a script never makes the game fail with a fatal error");
    return Outcome::Checked;
}

} // namespace fuzz
