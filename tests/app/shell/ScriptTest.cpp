#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/shell/Script.h"
#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"

using shell::Script;
using shell::ScriptAction;
using shell::ScriptError;

namespace {

// A component with one operation of each argument kind, recording its calls.
struct Target : rt::Component {
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Say(std::string s) { calls.push_back("Say:" + s); }
    void Add(int n) { calls.push_back("Add:" + std::to_string(n)); }
    static void describe(rt::TypeBuilder<Target>& t) {
        t.op("Ping", &Target::Ping);
        t.op("Say", &Target::Say);
        t.op("Add", &Target::Add);
    }
};

// Records what the driving input looked like during each frame.
struct InputProbe : rt::Component {
    std::vector<std::string> seen;
    void update() override {
        rt::Input& in = runtime().input();
        seen.push_back(std::to_string(in.throttle) + (in.handbrake ? " hb" : "") +
                       (in.wasPressed("engine") ? " engine" : ""));
    }
};

rt::TypeRegistry& registry() {
    static rt::TypeRegistry r = [] {
        rt::TypeRegistry t;
        t.add<Target>("Target");
        return t;
    }();
    return r;
}

Script parse(const std::string& text) { return Script::parse(text, "test.script", registry()); }

} // namespace

TEST(ScriptParseTest, ReadsEachActionWithCommentsQuotesAndBlankLines) {
    Script s = parse("# a comment\n"
                     "\n"
                     "at 0 press Skip\r\n"
                     "at 0.5 press \"Level 1\"   # trailing comment\n"
                     "at 1 call Canvas/Panel Target.Add -3\n"
                     "at 1 call Menu Target.Say \"two words\"\n"
                     "at 1 call Menu Target.Ping\n"
                     "at 2 hold steering -0.5\n"
                     "at 2 hold handbrake 1\n"
                     "at 3 release steering\n"
                     "at 3 key engine\n"
                     "at 4 timescale 0.25\n"
                     "at 5 stop\n");
    const auto& a = s.actions();
    ASSERT_EQ(a.size(), 11u);
    EXPECT_EQ(a[0].kind, ScriptAction::Kind::Press);
    EXPECT_EQ(a[0].target, "Skip");
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[1].target, "Level 1");
    EXPECT_DOUBLE_EQ(a[1].at, 0.5);
    EXPECT_EQ(a[2].kind, ScriptAction::Kind::Call);
    EXPECT_EQ(a[2].target, "Canvas/Panel");
    EXPECT_EQ(a[2].operation, "Add");
    EXPECT_EQ(a[2].arg.kind, rt::OpArg::Kind::Int);
    EXPECT_EQ(a[2].arg.number, -3);
    EXPECT_EQ(a[3].arg.text, "two words");
    EXPECT_EQ(a[4].arg.kind, rt::OpArg::Kind::None);
    EXPECT_EQ(a[5].control, ScriptAction::Control::Steering);
    EXPECT_DOUBLE_EQ(a[5].value, -0.5);
    EXPECT_EQ(a[7].kind, ScriptAction::Kind::Release);
    EXPECT_EQ(a[8].target, "engine");
    EXPECT_DOUBLE_EQ(a[9].value, 0.25);
    EXPECT_EQ(a[10].kind, ScriptAction::Kind::Stop);
    EXPECT_TRUE(parse("").actions().empty());
}

TEST(ScriptParseTest, EachBadLineNamesFileLineAndFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"press Skip", "test.script:1: expected 'at TIME ACTION', not 'press'"},
        {"at", "test.script:1: 'at' needs a time"},
        {"at soon press Skip", "test.script:1: 'soon' is not a time in seconds"},
        {"at -1 press Skip", "test.script:1: '-1' is not a time in seconds"},
        {"at 1.5s press Skip", "'1.5s' is not a time in seconds"},
        {"at 2", "an action is missing after the time"},
        {"at 2 press Skip\nat 1 press Skip", "test.script:2: time 1 is before the time of the line above (2)"},
        {"at 1 jump", "unknown action 'jump'"},
        {"at 1 press", "press takes one button name or path"},
        {"at 1 press A B", "press takes one button name or path"},
        {"at 1 press \"Level 1", "unterminated quoted name"},
        {"at 1 press \"A\"B", "text right after a closing quote"},
        {"at 1 hold gas 1", "unknown input 'gas'"},
        {"at 1 hold throttle", "hold takes an input and a value"},
        {"at 1 hold throttle 1.5", "throttle is between 0 and 1, not 1.5"},
        {"at 1 hold brake -0.1", "brake is between 0 and 1"},
        {"at 1 hold steering -2", "steering is between -1 and 1"},
        {"at 1 hold handbrake 0.5", "handbrake is 0 or 1"},
        {"at 1 hold throttle full", "'full' is not a number"},
        {"at 1 release", "release takes one input"},
        {"at 1 release clutch", "unknown input 'clutch'"},
        {"at 1 key", "key takes one input action"},
        {"at 1 timescale", "timescale takes one number"},
        {"at 1 timescale -1", "timescale takes a number from 0 to 100, not '-1'"},
        {"at 1 timescale 1e308", "timescale takes a number from 0 to 100, not '1e308'"},
        {"at 1e308 press Skip", "'1e308' is not a time in seconds (0 to 1e+07)"},
        {"at 1 key nitro", "unknown input action 'nitro' (engine)"},
        {"at 1 stop now", "stop takes nothing after it"},
        {"at 1 call Menu", "call needs an object and Type.operation"},
        {"at 1 call Menu Ping", "'Ping' is not Type.operation"},
        {"at 1 call Menu Target.", "'Target.' is not Type.operation"},
        {"at 1 call Menu Nobody.Ping", "unknown component type 'Nobody'"},
        {"at 1 call Menu Target.Pong", "Target has no operation 'Pong'"},
        {"at 1 call Menu Target.Ping 3", "Target.Ping takes no argument"},
        {"at 1 call Menu Target.Add", "Target.Add needs a whole-number argument"},
        {"at 1 call Menu Target.Add 2.5", "Target.Add needs a whole-number argument, not '2.5'"},
        {"at 1 call Menu Target.Add 3000000000", "Target.Add needs a whole-number argument"},
        {"at 1 call Menu Target.Say", "Target.Say needs a text argument"},
        {"at 1 call Menu Target.Say a b", "call takes at most one argument"},
    };
    for (const Case& c : cases) {
        try {
            parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << "\n  gave: " << e.what() << "\n  want: " << c.message;
        }
    }
}

TEST(ScriptParseTest, AnUnreadableFileIsNamed) {
    try {
        Script::load("/nonexistent/dir/run.script", registry());
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/run.script: cannot read the script"), std::string::npos);
    }
}

// A small scene: a shown panel with a "Go" button and a greyed "Grey" button, a hidden panel
// with its own "Go", all bound to one Target.
class ScriptApplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.trace().setListener([this](const std::string& text) { trace.push_back(nlohmann::json::parse(text)); });
        rt::SceneObject& hidden = rt.createObject("Hidden");
        hidden.setActive(false);
        hiddenGo = &bind(hidden.addChild("Go"));
        rt::SceneObject& shown = rt.createObject("Shown");
        shownGo = &bind(shown.addChild("Go"));
        grey = &bind(shown.addChild("Grey"));
        grey->interactable = false;
        rt.createObject("Plain");
        target = &rt.createObject("Menu").addComponent<Target>();
        probe = &rt.createObject("Probe").addComponent<InputProbe>();
        shownGo->onClick.arg = {rt::OpArg::Kind::Int, "", 1};
        hiddenGo->onClick.arg = {rt::OpArg::Kind::Int, "", 2};
        grey->onClick.arg = {rt::OpArg::Kind::Int, "", 3};
        for (rt::Button* b : {shownGo, hiddenGo, grey}) {
            b->onClick.target = target;
            b->onClick.operation = registry().find("Target")->operation("Add");
        }
    }

    rt::Button& bind(rt::SceneObject& o) { return o.addComponent<rt::Button>(); }

    // Runs frames as the runner does: the script's due actions, then the frame.
    void runUntil(Script& s, double seconds) {
        while (rt.time().realTime() + 1e-7 < seconds) {
            if (s.apply(rt, rt.time().realTime())) return;
            rt.frame(1.0 / 60);
        }
    }

    std::vector<nlohmann::json> events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (auto& l : trace)
            if (l["event"] == name) out.push_back(l);
        return out;
    }

    rt::Runtime rt;
    std::vector<nlohmann::json> trace;
    rt::Button* hiddenGo = nullptr;
    rt::Button* shownGo = nullptr;
    rt::Button* grey = nullptr;
    Target* target = nullptr;
    InputProbe* probe = nullptr;
};

TEST_F(ScriptApplyTest, PressClicksTheShownButtonOfThatNameAndAGreyedOneIsRefused) {
    Script s = parse("at 0 press Go\nat 0.1 press Grey\nat 0.2 press Hidden/Go\nat 0.3 press Shown/Go\n");
    runUntil(s, 0.5);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Add:1", "Add:1"}));
    auto refused = events("press_refused");
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0]["button"], "Shown/Grey");
    EXPECT_EQ(refused[0]["reason"], "not interactable");
    EXPECT_EQ(refused[1]["button"], "Hidden/Go");
    EXPECT_EQ(refused[1]["reason"], "hidden");
    EXPECT_EQ(events("click").size(), 2u);
    EXPECT_EQ(events("script").size(), 4u);
}

TEST_F(ScriptApplyTest, CallRunsTheOperationInTheFrameWithItsArgument) {
    Script s = parse("at 0 call Menu Target.Add 7\nat 0 call Menu Target.Say \"hi there\"\nat 0 call Menu Target.Ping\n");
    EXPECT_FALSE(s.apply(rt, 0));
    EXPECT_TRUE(target->calls.empty()); // queued like a click, not called from the script
    rt.frame(1.0 / 60);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Add:7", "Say:hi there", "Ping"}));
}

TEST_F(ScriptApplyTest, HoldLastsUntilReleasedAndKeyLastsOneFrame) {
    Script s = parse("at 0 hold throttle 0.5\nat 0 hold handbrake 1\nat 0 key engine\n"
                     "at 0.05 release throttle\nat 0.05 release handbrake\n");
    runUntil(s, 5.0 / 60);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"0.500000 hb engine", "0.500000 hb", "0.500000 hb", "0.000000",
                                                     "0.000000"}));
}

TEST_F(ScriptApplyTest, TimeScaleAndStopTakeEffectAtTheirTime) {
    Script s = parse("at 0.5 timescale 0\nat 1 stop\nat 1 press Go\n");
    runUntil(s, 3);
    EXPECT_NEAR(rt.time().realTime(), 1.0, 1e-9);
    EXPECT_NEAR(rt.time().time(), 0.5, 1e-9); // game time stood still from 0.5 s on
    EXPECT_EQ(rt.time().timeScale(), 0);
    EXPECT_FALSE(s.done()); // the press after the stop never ran
    EXPECT_TRUE(target->calls.empty());
}

TEST_F(ScriptApplyTest, NamingAMissingObjectOrOneWithoutTheComponentIsAnError) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"at 0 press Nowhere", "test.script:1: no object named 'Nowhere' in the running scenes"},
        {"at 0 press Shown/Nowhere", "no object named 'Shown/Nowhere'"},
        {"at 0 press Plain", "test.script:1: object 'Plain' has no Button"},
        {"at 0 call Plain Target.Ping", "object 'Plain' has no Target"},
        {"at 0 call Nowhere Target.Ping", "no object named 'Nowhere'"},
    };
    for (const Case& c : cases) {
        Script s = parse(c.line);
        try {
            s.apply(rt, 0);
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.line << "\n  gave: " << e.what();
        }
    }
}
