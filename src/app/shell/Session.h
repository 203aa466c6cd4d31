#pragma once
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/shell/Options.h"
#include "platform/core/Fwd.h"
#include "platform/scene/Fwd.h"
#include "platform/store/Fwd.h"

namespace shell {

// Bad input found while booting (a scene list or scene file that does not load, an unknown
// --scene, a trace file or data folder that cannot be used): the run cannot start.
class BootError : public std::runtime_error {
public:
    explicit BootError(const std::string& what) : std::runtime_error(what) {}
};

// What both executables do before their first frame, in this order:
//   1 register every component type into rt::TypeRegistry::global(), read --ads FILE
//   2 make the runtime (the --seed for its random source), install the game's engine hooks and
//     configure the simulated ad networks (--ads, --ads-offline)
//   3 the trace (--trace FILE, "-" for standard output), refused when it is one of the files of
//     the saved progress (step 5), whatever its spelling
//   4 the scene list under --root (default: the source tree the binary was built from)
//   5 the saved progress, where the executable's rt::PlayerStore keeps it: the SQLite file in
//     the data folder (--data-dir), locked against a second game there, or a browser page's local
//     storage under that file's name; when a damaged store had to be kept aside, the store's
//     notice goes to `notices` and to the log
//   6 the selection (--level, --bus) into the front end's class-wide values
// and then, on loadFirstScene(), the first scene: --scene, or scene-list position 0, checked
// against the selection before anything in it wakes.
class Session {
public:
    // Throws BootError.
    Session(const Options& options, std::ostream& notices, rt::PlayerStore& store);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Step 1 alone, for parsing a script before anything else is touched. Safe to repeat.
    static void registerTypes();

    // Throws BootError when the scene does not load; an rt::FatalError of a component's wake
    // or enable passes through.
    void loadFirstScene();

    rt::Runtime& runtime() { return *runtime_; }
    rt::SceneFiles& scenes() { return *scenes_; }
    const Options& options() const { return options_; }

private:
    Options options_;
    std::unique_ptr<rt::Runtime> runtime_;
    rt::SceneFiles* scenes_ = nullptr; // owned by the runtime
};

} // namespace shell
