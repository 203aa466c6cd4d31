#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/scene/TypeRegistry.h"

namespace shell {

// A script that cannot be read or run; the message starts with "FILE:LINE: ".
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

// A script's expectation that did not hold. The runner ends the run with exit 1 (a script that
// cannot be run is a plain ScriptError: exit 2). The message starts with "FILE:LINE: ".
class ExpectationFailed : public ScriptError {
public:
    explicit ExpectationFailed(const std::string& what) : ScriptError(what) {}
};

struct ScriptAction {
    enum class Kind { Press, Call, Hold, Release, Key, TimeScale, Stop, Expect, Ad };
    enum class Control { Throttle, Brake, Steering, Handbrake };
    // What an expectation reads: a saved integer, an object's activity, a label's text, the
    // level's outcome, the time scale; what the player sees of a banner slot, an image's
    // picture, a renderer's colour, an object's place.
    enum class Check { Store, Active, Text, Outcome, TimeScale, Banner, Picture, Color, Position };

    Kind kind = Kind::Stop;
    double at = 0;            // real seconds from the start of the run
    int line = 0;
    std::string target;       // press, call: object name or path; key: the input action
    std::string type;         // call: the component type ...
    std::string operation;    // ... and its operation
    rt::OpArg arg;            // call: the argument, of the kind the operation takes
    const rt::TypeInfo* typeInfo = nullptr;     // call: resolved in the parser's registry
    const rt::OperationInfo* op = nullptr;
    Control control = Control::Throttle; // hold, release
    double value = 0;         // hold: the input value; timescale, expect timescale: the scale
    // expect: what is read (the key or the object in `target`) and the value expected of it.
    Check check = Check::Store;
    int32_t number = 0;       // expect store
    bool on = false;          // expect active, expect banner
    std::string text;         // expect text: the label's text; expect outcome: its name; expect picture
    std::vector<double> numbers; // expect color: r g b a; expect position: x y z
};

// The timed actions of a headless (or scripted window) run, one per line:
//   at T press NAME | call PATH Type.operation [ARG] | hold INPUT VALUE | release INPUT |
//        key ACTION | timescale S | stop |
//        expect store KEY N | expect active PATH true|false | expect text PATH "TEXT" |
//        expect outcome completed|failed|none | expect timescale S |
//        expect banner SLOT true|false | expect picture PATH NAME | expect color PATH R G B [A] |
//        expect position PATH X Y Z
// Times are real seconds from the start, never decreasing; '#' starts a comment; a name with
// spaces is written in double quotes. docs/sim.md describes each action.
class Script {
public:
    // Throws ScriptError naming the file, the line and what is wrong; `registry` checks that
    // each call names a registered operation with an argument of the right kind.
    static Script parse(const std::string& text, const std::string& file, const rt::TypeRegistry& registry);
    static Script load(const std::string& path, const rt::TypeRegistry& registry);

    const std::string& file() const { return file_; }
    const std::vector<ScriptAction>& actions() const { return actions_; }
    bool done() const { return next_ == actions_.size(); }

    // Applies, in order, every action not yet applied whose time has come (at <= now, now in
    // real seconds). Returns true when it applied a stop; the actions after it stay unapplied.
    // Throws ScriptError when an action names an object that is not in the running scenes, and
    // ExpectationFailed when an expectation does not hold (each expectation is traced).
    bool apply(rt::Runtime& rt, double now);

private:
    void applyOne(rt::Runtime& rt, const ScriptAction& a);
    void check(rt::Runtime& rt, const ScriptAction& a);
    [[noreturn]] void fail(const ScriptAction& a, const std::string& message) const;
    std::vector<rt::SceneObject*> objectsNamed(rt::Runtime& rt, const std::string& target) const;

    std::string file_;
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
};

} // namespace shell
