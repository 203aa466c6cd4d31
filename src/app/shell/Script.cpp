// The runner's timed scripts.
//
//   parsing          tokens, one action per line, "call" resolved against the type registry
//   Script::parse / load
//   applying         apply(): every action whose time has come, in file order; applyOne()
#include "app/shell/Script.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/shell/Numbers.h"
#include "platform/core/Quote.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"

namespace shell {

namespace {

// Far beyond any real run, and small enough that game time stays exact to the frame.
constexpr double kMaxTime = 1e7;
constexpr double kMaxTimeScale = 100;

std::string number(double v);

struct Token {
    std::string text;
    bool quoted = false;
};

class LineParser {
public:
    LineParser(const std::string& file, int line) : file_(file), line_(line) {}

    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptError(file_ + ":" + std::to_string(line_) + ": " + message);
    }

    // Words separated by blanks; "double quotes" keep blanks in one word; an unquoted word that
    // starts with '#' begins a comment.
    std::vector<Token> split(const std::string& text) const {
        std::vector<Token> out;
        size_t i = 0, n = text.size();
        while (i < n) {
            if (text[i] == ' ' || text[i] == '\t') { ++i; continue; }
            if (text[i] == '#') break;
            if (text[i] == '"') {
                size_t close = text.find('"', i + 1);
                if (close == std::string::npos) fail("unterminated quoted name (a closing \" is missing)");
                if (close + 1 < n && text[close + 1] != ' ' && text[close + 1] != '\t')
                    fail("text right after a closing quote: put a blank after it");
                out.push_back({text.substr(i + 1, close - i - 1), true});
                i = close + 1;
                continue;
            }
            size_t end = text.find_first_of(" \t", i);
            if (end == std::string::npos) end = n;
            std::string word = text.substr(i, end - i);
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
    return "";
}

void parseCall(LineParser& p, const std::vector<Token>& w, const rt::TypeRegistry& registry, ScriptAction& a) {
    if (w.size() < 5) p.fail("call needs an object and Type.operation: at T call PATH Type.operation [ARGUMENT]");
    a.target = w[3].text;
    if (a.target.empty()) p.fail("call needs an object name or path");
    const std::string& typeOp = w[4].text;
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
    a.typeInfo = info;
    a.op = op;
    if (w.size() > 6) p.fail("call takes at most one argument (quote a text with blanks)");
    const Token* arg = w.size() == 6 ? &w[5] : nullptr;
    std::string name = a.type + "." + a.operation;
    a.arg.kind = op->arg;
    switch (op->arg) {
    case rt::OpArg::Kind::None:
        if (arg) p.fail(name + " takes no argument");
        break;
    case rt::OpArg::Kind::String:
        if (!arg) p.fail(name + " needs a text argument");
        a.arg.text = arg->text;
        break;
    case rt::OpArg::Kind::Int: {
        if (!arg) p.fail(name + " needs a whole-number argument");
        auto v = arg->quoted ? std::nullopt : parseInteger(arg->text);
        if (!v || *v < INT32_MIN || *v > INT32_MAX)
            p.fail(name + " needs a whole-number argument, not " + rt::inQuotes(arg->text));
        a.arg.number = int(*v);
        break;
    }
    }
}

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
    auto expectWords = [&](size_t n, const std::string& shape) {
        if (w.size() != n) p.fail(verb + " takes " + shape);
    };
    if (verb == "press") {
        a.kind = K::Press;
        expectWords(4, "one button name or path");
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
        double lo = a.control == ScriptAction::Control::Steering ? -1 : 0;
        if (a.control == ScriptAction::Control::Handbrake) {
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
    } else {
        p.fail("unknown action " + rt::inQuotes(verb) + " (press, call, hold, release, key, timescale or stop)");
    }
    return a;
}

std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

} // namespace

Script Script::parse(const std::string& text, const std::string& file, const rt::TypeRegistry& registry) {
    Script s;
    s.file_ = file;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    double last = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        LineParser p(file, lineNo);
        std::vector<Token> words = p.split(raw);
        if (words.empty()) continue;
        ScriptAction a = parseLine(p, words, registry);
        a.line = lineNo;
        if (a.at < last)
            p.fail("time " + number(a.at) + " is before the time of the line above (" + number(last) + ")");
        last = a.at;
        s.actions_.push_back(std::move(a));
    }
    return s;
}

Script Script::load(const std::string& path, const rt::TypeRegistry& registry) {
    // A folder would read as an empty script, a FIFO would block the run before it starts.
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (!ec && status.type() != std::filesystem::file_type::regular)
        throw ScriptError(path + ": not a regular file (a script is a text file)");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path + ": cannot read the script (" + std::strerror(errno) + ")");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ScriptError(path + ": cannot read the script");
    return parse(text.str(), path, registry);
}

bool Script::apply(rt::Runtime& rt, double now) {
    while (next_ < actions_.size() && actions_[next_].at <= now + rt::Time::kEpsilon) {
        const ScriptAction& a = actions_[next_++];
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

std::vector<rt::SceneObject*> Script::objectsNamed(rt::Runtime& rt, const std::string& target) const {
    std::vector<rt::SceneObject*> found;
    if (target.find('/') != std::string::npos) {
        if (rt::SceneObject* o = rt.find(target)) found.push_back(o);
        return found;
    }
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
        int chosenRank = -1;
        for (rt::SceneObject* o : named) {
            rt::Button* b = o->getComponent<rt::Button>();
            if (!b) continue;
            int rank = b->shown() ? (b->interactable ? 2 : 1) : 0;
            if (rank > chosenRank) chosen = b, chosenRank = rank;
        }
        if (!chosen) fail(a, "object " + rt::inQuotes(a.target) + " has no Button");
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
        for (size_t k = 0; k < named.size() && !target; ++k)
            for (size_t i = 0; i < named[k]->componentCount() && !target; ++i)
                if (std::type_index(typeid(named[k]->component(i))) == info->type) target = &named[k]->component(i);
        if (!target) fail(a, "object " + rt::inQuotes(a.target) + " has no " + a.type);
        rt::TraceFields fields = {{"line", a.line}, {"action", "call"}, {"object", target->object().path()},
                                 {"operation", a.type + "." + a.operation}};
        if (a.arg.kind == rt::OpArg::Kind::String) fields.emplace_back("argument", a.arg.text);
        if (a.arg.kind == rt::OpArg::Kind::Int) fields.emplace_back("argument", a.arg.number);
        trace.event("script", fields);
        // Like a click: the call runs in the frame's UI phase.
        rt::OpCall call{target, op, a.arg};
        rt.queueClick([call] { call.invoke(); });
        break;
    }
    case K::Hold:
    case K::Release: {
        rt::Input& in = rt.input();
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
    case K::Stop: break;
    }
}

} // namespace shell
