// The runner's timed scripts.
//
//   parsing          tokens, one action per line, "call" resolved against the type registry,
//                    "expect" and its nine kinds
//   Script::parse / load
//   applying         apply(): every action whose time has come, in file order; applyOne()
//   expectations     check(): read the value, trace it, stop the run when it is not as expected
#include "app/shell/Script.h"

#include <cmath>
#include <sstream>

#include "app/shell/Numbers.h"
#include "platform/core/Outcome.h"
#include "platform/adnetworks/AdDisplay.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/Quote.h"
#include "platform/core/Runtime.h"
#include "platform/core/WholeFile.h"
#include "platform/media/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace shell {

namespace {

// Far beyond any real run, and small enough that game time stays exact to the frame.
constexpr double kMaxTime = 1e7;
// The top of the range, 100 included, for both the timescale action and expect timescale, so a
// scale that can be set can also be checked.
constexpr double kMaxTimeScale = 100;

// Declared ahead because the parsing functions put limits into their messages; the definition
// follows them.
std::string number(double v);

// One word of a line. The quoted flag outlives the quotes because names and texts may be quoted
// while numbers and true/false may not: 12 can be a number, "12" is only a text.
struct Token {
    std::string text;
    bool quoted = false;
};

// Made anew for each script line, so that every parse error carries the file and line it came
// from.
class LineParser {
public:
    LineParser(const std::string& file, int line) : file_(file), line_(line) {}

    // Must not return: callers go on to dereference an optional or a pointer right after a failed
    // test, with no else branch.
    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptError(file_ + ":" + std::to_string(line_) + ": " + message);
    }

    // Words separated by blanks; "double quotes" keep blanks in one word; an unquoted word that
    // starts with '#' begins a comment.
    std::vector<Token> split(const std::string& text) const {
        // Blank lines and pure comments give an empty list, which Script::parse() skips.
        std::vector<Token> out;
        size_t i = 0, n = text.size();
        while (i < n) {
            if (text[i] == ' ' || text[i] == '\t') { ++i; continue; }
            // Tested only where a word starts, so Panel#2 stays one word while Panel #2 is cut
            // after Panel.
            if (text[i] == '#') break;
            if (text[i] == '"') {
                // The next quote ends the word whatever precedes it; there is no escape, so a
                // quoted text cannot itself contain a double quote.
                size_t close = text.find('"', i + 1);
                if (close == std::string::npos) fail("unterminated quoted name (a closing \" is missing)");
                if (close + 1 < n && text[close + 1] != ' ' && text[close + 1] != '\t')
                    fail("text right after a closing quote: put a blank after it");
                // An empty pair of quotes still yields a token with empty text. It counts as a
                // word, so the parsers that need a name test for emptiness themselves.
                out.push_back({text.substr(i + 1, close - i - 1), true});
                i = close + 1;
                continue;
            }
            size_t end = text.find_first_of(" \t", i);
            if (end == std::string::npos) end = n;
            std::string word = text.substr(i, end - i);
            // Catches a quote opened in mid-word: Menu"A B" would otherwise break at the blank
            // into Menu"A and B" and be taken for two words.
            if (word.find('"') != std::string::npos) fail("a quote inside the word " + rt::inQuotes(word));
            out.push_back({word, false});
            i = end;
        }
        return out;
    }

    ScriptAction::Control control(const Token& t) const {
        using C = ScriptAction::Control;
        if (t.text == "throttle") return C::Throttle;
        if (t.text == "brake") return C::Brake;
        if (t.text == "steering") return C::Steering;
        if (t.text == "handbrake") return C::Handbrake;
        fail("unknown input " + rt::inQuotes(t.text) + " (throttle, brake, steering or handbrake)");
    }

private:
    // A reference, so the file name passed in has to outlive the parser; in Script::parse() it is
    // the caller's argument.
    const std::string& file_;
    int line_;
};

const char* controlName(ScriptAction::Control c) {
    switch (c) {
    case ScriptAction::Control::Throttle: return "throttle";
    case ScriptAction::Control::Brake: return "brake";
    case ScriptAction::Control::Steering: return "steering";
    case ScriptAction::Control::Handbrake: return "handbrake";
    }
    // Each enumerator returns above; this only gives the function an ending for a value outside
    // the enum.
    return "";
}

// Resolves the type and operation while parsing, so a misspelt name stops the script before its
// first action instead of in the middle of a run. Whether the object exists can only be told
// later, in applyOne().
void parseCall(LineParser& p, const std::vector<Token>& w, const rt::TypeRegistry& registry, ScriptAction& a) {
    if (w.size() < 5) p.fail("call needs an object and Type.operation: at T call PATH Type.operation [ARGUMENT]");
    a.target = w[3].text;
    if (a.target.empty()) p.fail("call needs an object name or path");
    const std::string& typeOp = w[4].text;
    // Exactly one dot with text on both sides is accepted: Door.open splits at 4 into Door and
    // open, while .open, Door. and Door.open.now are refused.
    size_t dot = typeOp.find('.');
    if (w[4].quoted || dot == std::string::npos || dot == 0 || dot + 1 == typeOp.size() ||
        typeOp.find('.', dot + 1) != std::string::npos)
        p.fail(rt::inQuotes(typeOp) + " is not Type.operation");
    a.type = typeOp.substr(0, dot);
    a.operation = typeOp.substr(dot + 1);
    const rt::TypeInfo* info = registry.find(a.type);
    if (!info) p.fail("unknown component type " + rt::inQuotes(a.type));
    const rt::OperationInfo* op = info->operation(a.operation);
    if (!op) p.fail(a.type + " has no operation " + rt::inQuotes(a.operation));
    // These pointers lead into the registry's data and applyOne() uses them later, so the registry
    // must still be there when the script runs.
    a.typeInfo = info;
    a.op = op;
    // The words at, T, call, PATH and Type.operation make five, so a sixth is the argument and a
    // seventh is too many.
    if (w.size() > 6) p.fail("call takes at most one argument (quote a text with blanks)");
    const Token* arg = w.size() == 6 ? &w[5] : nullptr;
    std::string name = a.type + "." + a.operation;
    // The operation's declared kind decides how the word is read; the script cannot choose it.
    a.arg.kind = op->arg;
    switch (op->arg) {
    case rt::OpArg::Kind::None:
        if (arg) p.fail(name + " takes no argument");
        break;
    case rt::OpArg::Kind::String:
        if (!arg) p.fail(name + " needs a text argument");
        // Quoted or not, the word is taken as it is, and an empty pair of quotes passes an empty
        // text rather than counting as a missing argument.
        a.arg.text = arg->text;
        break;
    case rt::OpArg::Kind::Int: {
        if (!arg) p.fail(name + " needs a whole-number argument");
        // A quoted number becomes an empty optional and so falls into the same error as a word
        // that is no number. The range is tested before the value is narrowed to int.
        auto v = arg->quoted ? std::nullopt : parseInteger(arg->text);
        if (!v || *v < INT32_MIN || *v > INT32_MAX)
            p.fail(name + " needs a whole-number argument, not " + rt::inQuotes(arg->text));
        a.arg.number = int(*v);
        break;
    }
    }
}

// at T expect store KEY N | active PATH true|false | text PATH "TEXT" | outcome RESULT | timescale S |
//        banner SLOT true|false | picture PATH NAME | color PATH R G B [A] | position PATH X Y Z
void parseExpect(LineParser& p, const std::vector<Token>& w, ScriptAction& a) {
    using C = ScriptAction::Check;
    const char* kinds = "store, active, text, outcome, timescale, banner, picture, color or position";
    if (w.size() < 4) p.fail(std::string("expect needs what to check: ") + kinds);
    const std::string& kind = w[3].text;
    // The count covers the whole line, with at, T, expect and the kind: 6 means two words after
    // the kind. It has to run before subject() and flag(), which index those words without a test
    // of their own.
    auto shape = [&](size_t n, const std::string& form) {
        if (w.size() != n) p.fail("expect " + kind + " takes " + form);
    };
    auto subject = [&](const char* what) {
        a.target = w[4].text;
        if (a.target.empty()) p.fail("expect " + kind + " needs " + what);
    };
    // Only the bare words true and false count; the last line can then compare with "true" alone.
    auto flag = [&](const std::string& v, bool quoted) {
        if (quoted || (v != "true" && v != "false"))
            p.fail("expect " + kind + " takes true or false, not " + rt::inQuotes(v));
        return v == "true";
    };
    // The numbers from word `from` on, each within [lo, hi].
    auto numbers = [&](size_t from, double lo, double hi) {
        // Appends to a.numbers up to the end of the line, so the word count must have been checked
        // first to get the right number of values.
        for (size_t i = from; i < w.size(); ++i) {
            auto v = w[i].quoted ? std::nullopt : parseDecimal(w[i].text);
            if (!v || *v < lo || *v > hi)
                p.fail("expect " + kind + " takes numbers from " + number(lo) + " to " + number(hi) + ", not " +
                       rt::inQuotes(w[i].text));
            a.numbers.push_back(*v);
        }
    };
    // Comes before the comparisons below, which look at the text alone and would accept a quoted
    // kind.
    if (w[3].quoted) p.fail("unknown expectation " + rt::inQuotes(kind) + " (" + kinds + ")");
    if (kind == "store") {
        a.check = C::Store;
        shape(6, "a key and a whole number: expect store KEY VALUE");
        subject("a key");
        // Saved values are compared as int32_t in check(), so a number outside that range could
        // not match and is refused here.
        auto v = w[5].quoted ? std::nullopt : parseInteger(w[5].text);
        if (!v || *v < INT32_MIN || *v > INT32_MAX)
            p.fail("expect store needs a whole number (a saved value), not " + rt::inQuotes(w[5].text));
        a.number = int32_t(*v);
    } else if (kind == "active") {
        a.check = C::Active;
        shape(6, "an object and true or false: expect active PATH true|false");
        subject("an object name or path");
        a.on = flag(w[5].text, w[5].quoted);
    } else if (kind == "text") {
        a.check = C::Text;
        shape(6, "an object and a text: expect text PATH \"TEXT\"");
        subject("an object name or path");
        // May be empty, which expects a label with no text.
        a.text = w[5].text;
    } else if (kind == "outcome") {
        a.check = C::Outcome;
        shape(5, "completed, failed or none");
        const std::string& v = w[4].text;
        if (w[4].quoted || (v != "completed" && v != "failed" && v != "none"))
            p.fail("expect outcome takes completed, failed or none, not " + rt::inQuotes(v));
        // Kept as the word itself, because check() compares it with the name of the latest
        // outcome.
        a.text = v;
    } else if (kind == "timescale") {
        a.check = C::TimeScale;
        shape(5, "one number");
        auto v = w[4].quoted ? std::nullopt : parseDecimal(w[4].text);
        if (!v || *v < 0 || *v > kMaxTimeScale)
            p.fail("expect timescale takes a number from 0 to " + number(kMaxTimeScale) + ", not " +
                   rt::inQuotes(w[4].text));
        a.value = *v;
    } else if (kind == "banner") {
        a.check = C::Banner;
        shape(6, "a banner slot and true or false: expect banner SLOT true|false");
        subject("a banner slot (top, top-left, ..., bottom-right-large)");
        a.on = flag(w[5].text, w[5].quoted);
    } else if (kind == "picture") {
        a.check = C::Picture;
        shape(6, "an object and a picture's name (\"\" for none): expect picture PATH NAME");
        subject("an object name or path");
        a.text = w[5].text;
    } else if (kind == "color") {
        a.check = C::Color;
        // Four words come before the object, so 8 words mean R G B and 9 mean R G B A.
        if (w.size() != 8 && w.size() != 9) p.fail("expect color takes an object and 3 or 4 numbers: expect color PATH R G B [A]");
        subject("an object name or path");
        numbers(5, 0, 1);
        // A colour without alpha is expected to be opaque: 1 0.5 0 becomes 1 0.5 0 1, the four
        // values check() reads from the material.
        if (a.numbers.size() == 3) a.numbers.push_back(1);
    } else if (kind == "position") {
        a.check = C::Position;
        shape(8, "an object and 3 numbers: expect position PATH X Y Z");
        subject("an object name or path");
        numbers(5, -1e7, 1e7);
    } else {
        p.fail("unknown expectation " + rt::inQuotes(kind) + " (" + kinds + ")");
    }
}

// Turns the words of one line into an action. The list must not be empty, since w[0] is read at
// once; Script::parse() sees to that and also fills in the line number.
ScriptAction parseLine(LineParser& p, const std::vector<Token>& w, const rt::TypeRegistry& registry) {
    using K = ScriptAction::Kind;
    ScriptAction a;
    if (w[0].text != "at" || w[0].quoted) p.fail("expected 'at TIME ACTION', not " + rt::inQuotes(w[0].text));
    if (w.size() < 2) p.fail("'at' needs a time in seconds");
    auto t = w[1].quoted ? std::nullopt : parseDecimal(w[1].text);
    if (!t || *t < 0 || *t > kMaxTime)
        p.fail(rt::inQuotes(w[1].text) + " is not a time in seconds (0 to " + number(kMaxTime) + ")");
    a.at = *t;
    if (w.size() < 3) p.fail("an action is missing after the time");
    const std::string& verb = w[2].text;
    // Like shape() in parseExpect(), this counts every word of the line, so 4 leaves one word
    // after the verb.
    auto expectWords = [&](size_t n, const std::string& shape) {
        if (w.size() != n) p.fail(verb + " takes " + shape);
    };
    if (verb == "press") {
        a.kind = K::Press;
        expectWords(4, "one button name or path");
        // Only the presence of a name is checked here: the object may belong to a scene that loads
        // later in the run.
        a.target = w[3].text;
        if (a.target.empty()) p.fail("press needs a button name");
    } else if (verb == "call") {
        a.kind = K::Call;
        parseCall(p, w, registry, a);
    } else if (verb == "hold") {
        a.kind = K::Hold;
        expectWords(5, "an input and a value: hold throttle|brake|steering|handbrake VALUE");
        a.control = p.control(w[3]);
        auto v = w[4].quoted ? std::nullopt : parseDecimal(w[4].text);
        if (!v) p.fail(rt::inQuotes(w[4].text) + " is not a number");
        // Steering runs from -1 to 1, the other inputs from 0 to 1: -0.5 is accepted for steering
        // and refused for brake.
        double lo = a.control == ScriptAction::Control::Steering ? -1 : 0;
        if (a.control == ScriptAction::Control::Handbrake) {
            // applyOne() turns the handbrake into a flag with a test against 0, so a value such as
            // 0.2 would count as fully on; only the two exact values are let through.
            if (*v != 0 && *v != 1) p.fail("handbrake is 0 or 1, not " + rt::clipped(w[4].text, rt::kMaxQuoted));
        } else if (*v < lo || *v > 1) {
            p.fail(std::string(controlName(a.control)) + " is between " + (lo < 0 ? "-1" : "0") + " and 1, not " +
                   rt::clipped(w[4].text, rt::kMaxQuoted));
        }
        a.value = *v;
    } else if (verb == "release") {
        a.kind = K::Release;
        expectWords(4, "one input: release throttle|brake|steering|handbrake");
        a.control = p.control(w[3]);
    } else if (verb == "key") {
        a.kind = K::Key;
        expectWords(4, "one input action, for example: key engine");
        a.target = w[3].text;
        if (!rt::Input::isAction(a.target)) {
            std::string known;
            // The first name goes in without a comma, the later ones after one, so the message
            // lists every action the input system accepts.
            for (const char* k : rt::Input::kActions) known += std::string(known.empty() ? "" : ", ") + k;
            p.fail("unknown input action " + rt::inQuotes(a.target) + " (" + known + ")");
        }
    } else if (verb == "timescale") {
        a.kind = K::TimeScale;
        expectWords(4, "one number of 0 or more");
        auto v = w[3].quoted ? std::nullopt : parseDecimal(w[3].text);
        if (!v || *v < 0 || *v > kMaxTimeScale)
            p.fail("timescale takes a number from 0 to " + number(kMaxTimeScale) + ", not " + rt::inQuotes(w[3].text));
        a.value = *v;
    } else if (verb == "stop") {
        a.kind = K::Stop;
        expectWords(3, "nothing after it");
    } else if (verb == "expect") {
        a.kind = K::Expect;
        parseExpect(p, w, a);
    } else if (verb == "ad") {
        a.kind = K::Ad;
        expectWords(4, "what to do with the playing full-screen ad: ad close|skip|click|fail");
        a.target = w[3].text;
        // applyOne() tests for close, skip and click and treats whatever is left as fail, so
        // another word must not get past this point.
        if (a.target != "close" && a.target != "skip" && a.target != "click" && a.target != "fail")
            p.fail("ad takes close, skip, click or fail, not " + rt::inQuotes(a.target));
    } else {
        p.fail("unknown action " + rt::inQuotes(verb) + " (press, call, hold, release, key, timescale, stop, expect or ad)");
    }
    return a;
}

// For messages only: the stream's default six significant digits print 405 as 405 but 1234567 as
// 1.23457e+06. Comparisons and trace values use the double itself.
std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

} // namespace

// Reads the whole text before anything runs; the first bad line throws, so no partly read script
// is returned.
Script Script::parse(const std::string& text, const std::string& file, const rt::TypeRegistry& registry) {
    Script s;
    s.file_ = file;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    double last = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // std::getline removes only the line feed. With CRLF endings the carriage return would
        // stick to the last word and turn stop into an unknown action.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        LineParser p(file, lineNo);
        std::vector<Token> words = p.split(raw);
        if (words.empty()) continue;
        ScriptAction a = parseLine(p, words, registry);
        a.line = lineNo;
        // Times may repeat but not go back: 5 then 5 is fine, 5 then 3 is refused. apply() depends
        // on this, since it stops at the first action that is not due yet.
        if (a.at < last)
            p.fail("time " + number(a.at) + " is before the time of the line above (" + number(last) + ")");
        last = a.at;
        s.actions_.push_back(std::move(a));
    }
    return s;
}

Script Script::load(const std::string& path, const rt::TypeRegistry& registry) {
    // A folder would read as an empty script, a FIFO would block the run before it starts.
    std::string text;
    try {
        text = rt::WholeFile::read(path, rt::WholeFile::kScriptLimit);
    } catch (const rt::WholeFileError& e) {
        // Callers get one error type for a script that cannot be read and one that cannot be
        // parsed, with the path in front in both cases.
        throw ScriptError(path + ": cannot read the script: " + e.what());
    }
    return parse(text, path, registry);
}

// Meant to be called repeatedly with the current game time; next_ remembers how far the script has
// got. Returns true when a stop action is reached, otherwise false, also once the actions have run
// out.
bool Script::apply(rt::Runtime& rt, double now) {
    // The tolerance is for frame times added up in floating point, which can land a hair below the
    // written time and would delay the action by a frame. One call may run several actions when a
    // frame passes more than one time.
    while (next_ < actions_.size() && actions_[next_].at <= now + rt::Time::kEpsilon) {
        // The position moves on before the action runs, so an action that throws is not tried
        // again by a later call.
        const ScriptAction& a = actions_[next_++];
        // Ends the loop at once: actions written after the stop are not applied, even those with
        // the same time.
        if (a.kind == ScriptAction::Kind::Stop) {
            rt.trace().event("script", {{"line", a.line}, {"action", "stop"}});
            return true;
        }
        applyOne(rt, a);
    }
    return false;
}

void Script::fail(const ScriptAction& a, const std::string& message) const {
    throw ScriptError(file_ + ":" + std::to_string(a.line) + ": " + message);
}

// A target with a slash is a path and gives at most one object; a plain name gives every object so
// called. An empty list means nothing was found, and each caller decides what that means.
std::vector<rt::SceneObject*> Script::objectsNamed(rt::Runtime& rt, const std::string& target) const {
    std::vector<rt::SceneObject*> found;
    if (target.find('/') != std::string::npos) {
        if (rt::SceneObject* o = rt.find(target)) found.push_back(o);
        return found;
    }
    // The active scene goes first. Order matters to callers that settle for the first match, so an
    // object there wins over a namesake in the persistent scene.
    for (rt::Scene* s : {&rt.activeScene(), &rt.persistentScene()})
        s->forEachObject([&](rt::SceneObject& o) {
            if (o.name() == target) found.push_back(&o);
        });
    return found;
}

void Script::applyOne(rt::Runtime& rt, const ScriptAction& a) {
    using K = ScriptAction::Kind;
    rt::Trace& trace = rt.trace();
    switch (a.kind) {
    case K::Press: {
        // Several objects may share a name (a "Menu" button on each panel): the player can only
        // be clicking the one on screen, so a shown, interactable button wins over the others.
        std::vector<rt::SceneObject*> named = objectsNamed(rt, a.target);
        if (named.empty()) fail(a, "no object named " + rt::inQuotes(a.target) + " in the running scenes");
        rt::Button* chosen = nullptr;
        // Starts below the lowest rank, so that even a hidden button is chosen when there is no
        // better one, and its refusal is then traced.
        int chosenRank = -1;
        for (rt::SceneObject* o : named) {
            rt::Button* b = o->getComponent<rt::Button>();
            if (!b) continue;
            // Shown and interactable ranks 2, shown only 1, hidden 0. With three Menu buttons
            // ranked 0, 2 and 2 the second is pressed, because a tie keeps the one found first.
            int rank = b->shown() ? (b->interactable ? 2 : 1) : 0;
            if (rank > chosenRank) chosen = b, chosenRank = rank;
        }
        if (!chosen) fail(a, "object " + rt::inQuotes(a.target) + " has no Button");
        // Taken before the click, whose handlers may change the scene, and used by both trace
        // lines.
        std::string path = chosen->object().path();
        trace.event("script", {{"line", a.line}, {"action", "press"}, {"button", path}});
        // A hidden or greyed-out button ignores the click, as it would ignore the player's.
        if (!chosen->click())
            trace.event("press_refused",
                        {{"line", a.line}, {"button", path}, {"reason", chosen->shown() ? "not interactable" : "hidden"}});
        break;
    }
    case K::Call: {
        const rt::TypeInfo* info = a.typeInfo;
        const rt::OperationInfo* op = a.op;
        std::vector<rt::SceneObject*> named = objectsNamed(rt, a.target);
        if (named.empty()) fail(a, "no object named " + rt::inQuotes(a.target) + " in the running scenes");
        rt::Component* target = nullptr;
        // Both loops end at the first match, so with several candidates the call goes to the first
        // fitting component of the first object that has one.
        for (size_t k = 0; k < named.size() && !target; ++k)
            for (size_t i = 0; i < named[k]->componentCount() && !target; ++i) {
                // Compares the exact runtime type: a component of a class derived from the named
                // type does not match.
                rt::Component& c = named[k]->component(i);
                if (std::type_index(typeid(c)) == info->type) target = &c;
            }
        if (!target) fail(a, "object " + rt::inQuotes(a.target) + " has no " + a.type);
        rt::TraceFields fields = {{"line", a.line}, {"action", "call"}, {"object", target->object().path()},
                                 {"operation", a.type + "." + a.operation}};
        if (a.arg.kind == rt::OpArg::Kind::String) fields.emplace_back("argument", a.arg.text);
        if (a.arg.kind == rt::OpArg::Kind::Int) fields.emplace_back("argument", a.arg.number);
        trace.event("script", fields);
        // Like a click: the call runs in the frame's UI phase.
        rt::OpCall call{target, op, a.arg};
        // The lambda holds its own copy of the call, as the local is gone by the time the queue
        // runs it. The trace line above therefore comes before anything the operation itself
        // traces.
        rt.queueClick([call] { call.invoke(); });
        break;
    }
    case K::Hold:
    case K::Release: {
        rt::Input& in = rt.input();
        // A release is a hold at 0: pedals up, steering centred, handbrake off.
        float v = a.kind == K::Hold ? float(a.value) : 0.0f;
        switch (a.control) {
        case ScriptAction::Control::Throttle: in.throttle = v; break;
        case ScriptAction::Control::Brake: in.brake = v; break;
        case ScriptAction::Control::Steering: in.steering = v; break;
        case ScriptAction::Control::Handbrake: in.handbrake = v != 0; break;
        }
        rt::TraceFields fields = {{"line", a.line}, {"action", a.kind == K::Hold ? "hold" : "release"},
                                 {"input", controlName(a.control)}};
        if (a.kind == K::Hold) fields.emplace_back("value", a.value);
        trace.event("script", fields);
        break;
    }
    case K::Key:
        trace.event("script", {{"line", a.line}, {"action", "key"}, {"key", a.target}});
        rt.input().press(a.target);
        break;
    case K::TimeScale:
        trace.event("script", {{"line", a.line}, {"action", "timescale"}, {"scale", a.value}});
        rt.setTimeScale(a.value);
        break;
    case K::Expect: check(rt, a); break;
    case K::Ad: {
        // The player's answers to a full-screen ad: close it, skip it, click through it, or a
        // playback error.
        trace.event("script", {{"line", a.line}, {"action", "ad"}, {"answer", a.target}});
        // Each answer reports whether it found an ad to act on. Unlike a press on a hidden button,
        // an answer with no ad playing stops the run.
        rt::AdNetworks& ads = rt.system<rt::AdNetworks>();
        bool playing = a.target == "close"  ? ads.closeShownAd()
                       : a.target == "skip" ? ads.skipShownAd()
                       : a.target == "click" ? ads.clickShownAd()
                                             : ads.failShownAd();
        if (!playing) fail(a, "ad " + a.target + ": no full-screen ad is playing");
        break;
    }
    // apply() deals with stop before calling this function; the case is here so that the switch
    // names every kind.
    case K::Stop: break;
    }
}

// ---- expectations ---------------------------------------------------------------------------

namespace {

// Script text and label text as the trace shows them: cut like a label's own "text" line.
std::string traced(const std::string& text) {
    // Moves the cut back while the first byte left out is a UTF-8 continuation byte, so that no
    // character is split: if the limit falls on the second byte of a two-byte letter, the whole
    // letter is dropped.
    size_t cut = rt::Text::kMaxTracedText;
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return rt::clipped(text, cut);
}

const char* yesNo(bool on) { return on ? "true" : "false"; }

// Values as the trace shows them: to 1/`per` ("color" to a thousandth, "camera" to a tenth).
std::vector<double> rounded(std::vector<double> v, double per) {
    // Adding 0.0 turns a negative zero into a plain one: -0.0004 to a thousandth rounds to -0 and
    // would otherwise show its sign. With per at 1000, 0.1234 becomes 0.123.
    for (double& x : v) x = std::round(x * per) / per + 0.0;
    return v;
}

// The tolerance applies to each component by itself, not to the distance between two points.
bool near(const std::vector<double>& a, const std::vector<double>& b, double tolerance) {
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > tolerance) return false;
    return a.size() == b.size();
}

std::string numbers(const std::vector<double>& v) {
    std::string out;
    for (double x : v) out += (out.empty() ? "" : " ") + number(x);
    return out;
}

} // namespace

// Each case fills in both sides and sets ok; the shared end traces the result and then throws if
// it is false. A case that finds nothing to read leaves ok false, so a missing object fails even
// expect active PATH false.
void Script::check(rt::Runtime& rt, const ScriptAction& a) {
    using C = ScriptAction::Check;
    std::string subject;                    // what was read: "store Cash", "active Canvas/Panel", ...
    rt::TraceValue expected, actual;        // actual stays null when there was nothing to read
    std::string expectedText, actualText;   // the same, for the message
    bool ok = false;
    // Shortened for the trace and the messages only; lookups use the full a.target.
    std::string target = rt::clipped(a.target, rt::kMaxQuoted);
    // The one object the expectation reads; null (and `actualText` saying so) when there is none.
    auto object = [&]() -> rt::SceneObject* {
        // A press can pick the likeliest of several namesakes, but an expectation could pass on
        // the wrong one, so more than one match is a script error. It throws before the expect
        // line is traced.
        std::vector<rt::SceneObject*> named = objectsNamed(rt, a.target);
        if (named.size() > 1)
            fail(a, std::to_string(named.size()) + " objects are named " + rt::inQuotes(a.target) +
                        ": give the path of the one to check");
        if (named.empty()) actualText = "no object named " + rt::inQuotes(a.target) + " in the running scenes";
        return named.empty() ? nullptr : named.front();
    };
    switch (a.check) {
    case C::Store: {
        subject = "store " + target;
        int32_t v = rt.store().read(a.target); // 0 for a key never written, as the game reads it
        expected = a.number, actual = v;
        expectedText = std::to_string(a.number), actualText = std::to_string(v);
        ok = v == a.number;
        break;
    }
    case C::Active:
        subject = "active " + target;
        expected = a.on, expectedText = yesNo(a.on);
        if (rt::SceneObject* o = object()) {
            bool on = o->activeInHierarchy();
            actual = on, actualText = yesNo(on);
            ok = on == a.on;
        }
        break;
    case C::Text:
        subject = "text " + target;
        expected = traced(a.text), expectedText = rt::inQuotes(a.text);
        if (rt::SceneObject* o = object()) {
            if (auto* label = o->getComponent<rt::Text>()) {
                actual = traced(label->text), actualText = rt::inQuotes(label->text);
                // Compares the full texts, while the trace gets the cut ones: two long labels that
                // differ only near the end look equal there and still fail.
                ok = label->text == a.text;
            } else {
                actualText = "object " + rt::inQuotes(a.target) + " has no Text";
            }
        }
        break;
    case C::Outcome: {
        subject = "outcome";
        // The system may be absent; that reads as Result::None, the same as a run without an
        // outcome so far.
        auto* outcome = rt.findSystem<rt::Outcome>();
        std::string now = rt::Outcome::name(outcome ? outcome->latest() : rt::Outcome::Result::None);
        expected = a.text, actual = now;
        expectedText = a.text, actualText = now;
        ok = now == a.text;
        break;
    }
    case C::Banner: {
        subject = "banner " + target;
        bool shown = rt.system<rt::AdDisplay>().bannerShown(a.target);
        expected = a.on, actual = shown;
        expectedText = yesNo(a.on), actualText = yesNo(shown);
        ok = shown == a.on;
        break;
    }
    case C::Picture:
        subject = "picture " + target;
        expected = a.text, expectedText = rt::inQuotes(a.text);
        if (rt::SceneObject* o = object()) {
            if (auto* image = o->getComponent<rt::Image>()) {
                // No picture, or one that is no longer alive, reads as an empty name, which is
                // what an expectation of "" matches.
                std::string now = image->picture.alive() ? image->picture->name() : std::string();
                actual = now, actualText = rt::inQuotes(now);
                ok = now == a.text;
            } else {
                actualText = "object " + rt::inQuotes(a.target) + " has no Image";
            }
        }
        break;
    case C::Color:
        subject = "color " + target;
        expected = a.numbers, expectedText = numbers(a.numbers);
        if (rt::SceneObject* o = object()) {
            const rt::Renderer* r = o->getComponent<rt::Renderer>();
            // The material is null both without a Renderer and with a Renderer that draws none;
            // the message below tells the two apart.
            if (const rt::Material* m = r ? r->drawn() : nullptr) {
                std::vector<double> now{m->color.r, m->color.g, m->color.b, m->color.a};
                actual = rounded(now, 1000), actualText = numbers(rounded(now, 1000));
                // Uses the unrounded colour. The margin lets two decimals do in a script: 0.33
                // matches a channel of one third, while 0.34 is about 0.0067 off and fails.
                ok = near(now, a.numbers, 0.005);
            } else {
                actualText = "object " + rt::inQuotes(a.target) + (r ? "'s Renderer has no material" : " has no Renderer");
            }
        }
        break;
    case C::Position:
        subject = "position " + target;
        expected = a.numbers, expectedText = numbers(a.numbers);
        if (rt::SceneObject* o = object()) {
            rt::Vec3 p = o->transform().position();
            std::vector<double> now{p.x, p.y, p.z};
            actual = rounded(now, 10), actualText = numbers(rounded(now, 10));
            // Half of the tenth shown in the trace, so a script can use coordinates read from
            // there: 12.3 matches 12.34 but not 12.36. Each axis has to fit.
            ok = near(now, a.numbers, 0.05);
        }
        break;
    case C::TimeScale: {
        subject = "timescale";
        double v = rt.time().timeScale();
        expected = a.value, actual = v;
        expectedText = number(a.value), actualText = number(v);
        // Allows for floating-point noise only; a scale of 0.5 does not pass for 0.501.
        ok = std::fabs(v - a.value) <= 1e-9;
        break;
    }
    }
    // Written before the throw below, so a failed expectation also leaves its line, with ok false
    // and the value found.
    rt.trace().event("expect",
                     {{"line", a.line}, {"ok", ok}, {"check", subject}, {"expected", expected}, {"actual", actual}});
    if (!ok)
        throw ExpectationFailed(file_ + ":" + std::to_string(a.line) + ": expect " + subject + ": expected " +
                                expectedText + ", found " + actualText);
}

} // namespace shell
