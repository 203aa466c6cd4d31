// The runner's timed scripts.
//
//   parsing            every action and expectation, bad lines (a table), unreadable files
//   applying           press, call, hold and key, time scale and stop, missing objects, and
//                      expectations that hold or fail (a table)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/shell/Script.h"
#include "platform/adnetworks/AdDisplay.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/Outcome.h"
#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/MemoryStore.h"
#include "platform/media/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using shell::Script;
using shell::ScriptAction;
using shell::ScriptError;

namespace {

// A component with one operation of each argument kind, recording its calls.
struct Target : rt::Component {
    // One entry per call in the order they ran, with the argument after a colon, so a single
    // comparison checks order, count and values.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Say(std::string s) { calls.push_back("Say:" + s); }
    void Add(int n) { calls.push_back("Add:" + std::to_string(n)); }
    // The names given here are what a script writes after the dot in Target.Add. The three
    // signatures cover the argument kinds the parser tells apart: none, text and whole number.
    static void describe(rt::TypeBuilder<Target>& t) {
        t.op("Ping", &Target::Ping);
        t.op("Say", &Target::Say);
        t.op("Add", &Target::Add);
    }
};

// Records what the driving input looked like during each frame.
struct InputProbe : rt::Component {
    std::vector<std::string> seen;
    // Runs once per frame, so the number of entries is also the number of frames. std::to_string
    // prints six decimals, which is why a throttle of 0.5 is expected as "0.500000".
    void update() override {
        rt::Input& in = runtime().input();
        seen.push_back(std::to_string(in.throttle) + (in.handbrake ? " hb" : "") +
                       (in.wasPressed("engine") ? " engine" : ""));
    }
};

// Built on first use and kept until the program ends, so an operation looked up here for a
// button's click stays valid through each test.
rt::TypeRegistry& registry() {
    static rt::TypeRegistry r = [] {
        rt::TypeRegistry t;
        t.add<Target>("Target");
        return t;
    }();
    return r;
}

// The name passed here is the one error messages start with, as in "test.script:2: ...".
Script parse(const std::string& text) { return Script::parse(text, "test.script", registry()); }

} // namespace

TEST(ScriptParseTest, ReadsEachActionWithCommentsQuotesAndBlankLines) {
    // The Skip line ends in \r\n and still has to give the plain name "Skip". Several lines share
    // a time, which is allowed; only going back in time is an error.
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
    // A reference into the script's own list, so s has to outlive it.
    const auto& a = s.actions();
    // An assertion, not an expectation, because the checks below index up to a[10] and a shorter
    // list would be read past its end.
    ASSERT_EQ(a.size(), 11u);
    EXPECT_EQ(a[0].kind, ScriptAction::Kind::Press);
    EXPECT_EQ(a[0].target, "Skip");
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[1].target, "Level 1");
    EXPECT_DOUBLE_EQ(a[1].at, 0.5);
    EXPECT_EQ(a[2].kind, ScriptAction::Kind::Call);
    EXPECT_EQ(a[2].target, "Canvas/Panel");
    EXPECT_EQ(a[2].operation, "Add");
    // The kind follows from the operation's declared argument and not from how the word looks. The
    // value is a whole number kept in arg.number, while held inputs and time scales go into the
    // action's own value as fractions.
    EXPECT_EQ(a[2].arg.kind, rt::OpArg::Kind::Int);
    EXPECT_EQ(a[2].arg.number, -3);
    EXPECT_EQ(a[3].arg.text, "two words");
    // Ping takes nothing, so the absence of an argument is recorded as a kind of its own and not
    // as an empty text.
    EXPECT_EQ(a[4].arg.kind, rt::OpArg::Kind::None);
    EXPECT_EQ(a[5].control, ScriptAction::Control::Steering);
    EXPECT_DOUBLE_EQ(a[5].value, -0.5);
    EXPECT_EQ(a[7].kind, ScriptAction::Kind::Release);
    EXPECT_EQ(a[8].target, "engine");
    EXPECT_DOUBLE_EQ(a[9].value, 0.25);
    EXPECT_EQ(a[10].kind, ScriptAction::Kind::Stop);
    // An empty script is valid and simply has nothing to do.
    EXPECT_TRUE(parse("").actions().empty());
}

TEST(ScriptParseTest, ReadsEachKindOfExpectation) {
    using C = ScriptAction::Check;
    // Which field holds the expected value depends on the check: number for a store value, on for
    // active, text for a text or an outcome, and value for a time scale.
    Script s = parse("at 60 expect store Cash -6234\n"
                     "at 60 expect active Canvas/CompletePanel true\n"
                     "at 60 expect text Canvas/Hud/Timer \"0 5 : 4 4\"\n"
                     "at 60 expect text Title \"\"\n"
                     "at 60 expect outcome completed\n"
                     "at 60 expect timescale 0.25\n");
    const auto& a = s.actions();
    // Guards the indexing below, which goes up to a[5].
    ASSERT_EQ(a.size(), 6u);
    for (const ScriptAction& e : a) EXPECT_EQ(e.kind, ScriptAction::Kind::Expect);
    EXPECT_EQ(a[0].check, C::Store);
    EXPECT_EQ(a[0].target, "Cash");
    EXPECT_EQ(a[0].number, -6234);
    EXPECT_EQ(a[1].check, C::Active);
    EXPECT_EQ(a[1].target, "Canvas/CompletePanel");
    EXPECT_TRUE(a[1].on);
    EXPECT_EQ(a[2].check, C::Text);
    EXPECT_EQ(a[2].text, "0 5 : 4 4");
    // A quoted empty string is a real expectation, that the text is blank. The same "" is refused
    // as a store key or an object name, as the table of bad lines shows.
    EXPECT_EQ(a[3].text, "");
    EXPECT_EQ(a[4].check, C::Outcome);
    EXPECT_EQ(a[4].text, "completed");
    EXPECT_EQ(a[5].check, C::TimeScale);
    EXPECT_DOUBLE_EQ(a[5].value, 0.25);
}

TEST(ScriptParseTest, EachBadLineNamesFileLineAndFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Covers syntax, ranges and names checked against the registry. 3000000000 is a whole number
    // but exceeds the 32-bit int maximum of 2147483647, so it is refused and not cut down. Quotes
    // matter too: "true" in quotes is a text and does not count as the word true. Messages without
    // the "test.script:1:" prefix check only the wording of the fault.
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
        {"at 1 expect", "expect needs what to check: store, active, text, outcome, timescale, banner, picture, color or position"},
        {"at 1 expect speed 3", "unknown expectation 'speed' (store, active, text, outcome, timescale, banner"},
        {"at 1 expect banner top yes", "expect banner takes true or false, not 'yes'"},
        {"at 1 expect banner top", "expect banner takes a banner slot and true or false"},
        {"at 1 expect picture Count", "expect picture takes an object and a picture's name"},
        {"at 1 expect color Block 1 0", "expect color takes an object and 3 or 4 numbers"},
        {"at 1 expect color Block 2 0 0", "expect color takes numbers from 0 to 1, not '2'"},
        {"at 1 expect position Block 1 2", "expect position takes an object and 3 numbers"},
        {"at 1 expect position Block 1 2 z", "expect position takes numbers from"},
        {"at 1 expect store Cash", "expect store takes a key and a whole number: expect store KEY VALUE"},
        {"at 1 expect store Cash 1.5", "expect store needs a whole number (a saved value), not '1.5'"},
        {"at 1 expect store Cash 3000000000", "expect store needs a whole number"},
        {"at 1 expect store Cash \"5\"", "expect store needs a whole number"},
        {"at 1 expect store \"\" 5", "expect store needs a key"},
        {"at 1 expect active Panel", "expect active takes an object and true or false"},
        {"at 1 expect active Panel yes", "expect active takes true or false, not 'yes'"},
        {"at 1 expect active Panel \"true\"", "expect active takes true or false"},
        {"at 1 expect text Timer", "expect text takes an object and a text"},
        {"at 1 expect text Timer two words", "expect text takes an object and a text"},
        {"at 1 expect text \"\" x", "expect text needs an object name or path"},
        {"at 1 expect outcome", "expect outcome takes completed, failed or none"},
        {"at 1 expect outcome won", "expect outcome takes completed, failed or none, not 'won'"},
        {"at 1 expect outcome completed now", "expect outcome takes completed, failed or none"},
        {"at 1 expect timescale", "expect timescale takes one number"},
        {"at 1 expect timescale -1", "expect timescale takes a number from 0 to 100, not '-1'"},
        {"at 1 ad", "ad takes what to do with the playing full-screen ad"},
        {"at 1 ad dismiss", "ad takes close, skip, click or fail, not 'dismiss'"},
    };
    for (const Case& c : cases) {
        try {
            // These faults must surface while parsing, before there is any runtime or scene, so a
            // typo late in a script is found before its first action runs.
            parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& e) {
            // A substring search, so a fragment can leave out the prefix or the end of the
            // message. The streamed text shows both versions when they differ.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << "\n  gave: " << e.what() << "\n  want: " << c.message;
        }
    }
}

TEST(ScriptParseTest, AnUnreadableFileIsNamed) {
    try {
        // No line has been read at this point, so the message gives the path without a line
        // number.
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
        // Each trace line is parsed as it arrives. json::parse throws on text that is not JSON, so
        // a malformed line breaks the test at once. The listener holds this, and the vector it
        // fills belongs to the fixture.
        rt.trace().setListener([this](const std::string& text) { trace.push_back(nlohmann::json::parse(text)); });
        rt::SceneObject& hidden = rt.createObject("Hidden");
        // Only the parent is switched off; its Go button is not touched. Checks that report this
        // button as hidden or inactive therefore have to take its parent into account.
        hidden.setActive(false);
        hiddenGo = &bind(hidden.addChild("Go"));
        rt::SceneObject& shown = rt.createObject("Shown");
        shownGo = &bind(shown.addChild("Go"));
        grey = &bind(shown.addChild("Grey"));
        // Grey is shown but cannot be clicked, which makes its refusal reason differ from that of
        // the button under Hidden.
        grey->interactable = false;
        // An object without a Button or a Target, for the errors about a missing component.
        rt.createObject("Plain");
        target = &rt.createObject("Menu").addComponent<Target>();
        probe = &rt.createObject("Probe").addComponent<InputProbe>();
        // The three numbers tell the buttons apart in Target's record: "Add:1" can only come from
        // Shown/Go, and a 2 or 3 would mean that a refused button had fired.
        shownGo->onClick.arg = {rt::OpArg::Kind::Int, "", 1};
        hiddenGo->onClick.arg = {rt::OpArg::Kind::Int, "", 2};
        grey->onClick.arg = {rt::OpArg::Kind::Int, "", 3};
        // The argument alone does nothing: a click also needs the object to call and the
        // operation, which is looked up by name in the same registry the scripts are parsed with.
        for (rt::Button* b : {shownGo, hiddenGo, grey}) {
            b->onClick.target = target;
            b->onClick.operation = registry().find("Target")->operation("Add");
        }
    }

    // Only adds the component. SetUp fills in target, operation and argument afterwards.
    rt::Button& bind(rt::SceneObject& o) { return o.addComponent<rt::Button>(); }

    // Runs frames as the runner does: the script's due actions, then the frame.
    void runUntil(Script& s, double seconds) {
        // Real time is a sum of 1/60 steps and may land a hair below the limit. The 1e-7 slack
        // stops that from adding a frame: with a limit of 5.0 / 60 exactly five frames run.
        while (rt.time().realTime() + 1e-7 < seconds) {
            // A true result means the script asked to stop. Returning before the frame leaves the
            // clock at the time of the stop. The script remembers which actions are done, so a
            // later call with the same script carries on from there.
            if (s.apply(rt, rt.time().realTime())) return;
            rt.frame(1.0 / 60);
        }
    }

    std::vector<nlohmann::json> events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        // The method is const, so l is a const json, and reading a key from one requires the key
        // to exist. Each traced line must therefore have an "event" field.
        for (auto& l : trace)
            if (l["event"] == name) out.push_back(l);
        return out;
    }

    rt::Runtime rt;
    std::vector<nlohmann::json> trace;
    // These point at components owned by the objects in rt, so they are set in SetUp and must not
    // be deleted here.
    rt::Button* hiddenGo = nullptr;
    rt::Button* shownGo = nullptr;
    rt::Button* grey = nullptr;
    Target* target = nullptr;
    InputProbe* probe = nullptr;
};

TEST_F(ScriptApplyTest, PressClicksTheShownButtonOfThatNameAndAGreyedOneIsRefused) {
    // Two objects are called Go, and the bare name has to reach the shown one. With its path the
    // hidden button can be named, and the press is then refused for being hidden. The run goes on
    // to 0.5 s so that the last press at 0.3 s also gets its frame.
    Script s = parse("at 0 press Go\nat 0.1 press Grey\nat 0.2 press Hidden/Go\nat 0.3 press Shown/Go\n");
    runUntil(s, 0.5);
    // The first and the last press got through; the two in between left no call.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Add:1", "Add:1"}));
    auto refused = events("press_refused");
    // A refused press is traced and does not throw, so the script carries on to its next line.
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0]["button"], "Shown/Grey");
    EXPECT_EQ(refused[0]["reason"], "not interactable");
    EXPECT_EQ(refused[1]["button"], "Hidden/Go");
    EXPECT_EQ(refused[1]["reason"], "hidden");
    EXPECT_EQ(events("click").size(), 2u);
    // All four lines are traced as script events, whether or not the press was accepted.
    EXPECT_EQ(events("script").size(), 4u);
}

TEST_F(ScriptApplyTest, CallRunsTheOperationInTheFrameWithItsArgument) {
    Script s = parse("at 0 call Menu Target.Add 7\nat 0 call Menu Target.Say \"hi there\"\nat 0 call Menu Target.Ping\n");
    // False says that no stop was reached, not that nothing was done: all three calls are due at 0
    // and have been queued by now.
    EXPECT_FALSE(s.apply(rt, 0));
    EXPECT_TRUE(target->calls.empty()); // queued like a click, not called from the script
    rt.frame(1.0 / 60);
    // Calls queued for the same frame run in script order.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Add:7", "Say:hi there", "Ping"}));
}

TEST_F(ScriptApplyTest, HoldLastsUntilReleasedAndKeyLastsOneFrame) {
    Script s = parse("at 0 hold throttle 0.5\nat 0 hold handbrake 1\nat 0 key engine\n"
                     "at 0.05 release throttle\nat 0.05 release handbrake\n");
    // Runs the frames that start at 0, 1/60, 2/60, 3/60 and 4/60. The releases at 0.05 s fall due
    // just before the fourth, so throttle and handbrake are seen for three frames.
    runUntil(s, 5.0 / 60);
    // The key shows up in the first frame only, although no line releases it, while the held
    // inputs stay until their release.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"0.500000 hb engine", "0.500000 hb", "0.500000 hb", "0.000000",
                                                     "0.000000"}));
}

// The player's answers to a full-screen ad; with none playing the line is a script error.
TEST_F(ScriptApplyTest, AdAnswersThePlayingFullScreenAd) {
    rt::AdNetworks& ads = rt.system<rt::AdNetworks>();
    rt::AdNetworkSettings quick;
    // The ad is loaded well before the 0.5 s mark, and its 30 s length keeps it from ending by
    // itself before the script closes it at 1 s.
    quick.loadLatency = 0.1;
    quick.fullScreenDuration = 30;
    ads.configure(quick, quick);
    auto ad = ads.primary().createInterstitial("unit");
    ad->load({});
    Script s = parse("at 1 ad close\nat 2 ad skip\n");
    // No script line is due yet. These frames are here to let the load finish, since the latency
    // passes as frames run.
    runUntil(s, 0.5);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    // Without an ad on screen the close at 1 s would itself be a script error, so there is no
    // point in going on.
    ASSERT_TRUE(ads.fullScreenShown());
    runUntil(s, 1.5);
    // Only the close line can have ended the ad at this point, as 1.5 s is far short of its full
    // length.
    EXPECT_FALSE(ads.fullScreenShown());
    // The skip at 2 s finds nothing playing. The error comes out of apply and passes through
    // runUntil.
    EXPECT_THROW(runUntil(s, 2.5), ScriptError);
}

TEST_F(ScriptApplyTest, TimeScaleAndStopTakeEffectAtTheirTime) {
    Script s = parse("at 0.5 timescale 0\nat 1 stop\nat 1 press Go\n");
    // runUntil goes by real time, which keeps moving at time scale 0. Measured in game time the
    // loop would never get past 0.5 s.
    runUntil(s, 3);
    // The limit was 3 s, so ending at 1 s shows that the stop, and not the limit, ended the run.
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
    // Each of these lines is well formed, so the faults can only show once the script meets the
    // scene.
    const Case cases[] = {
        {"at 0 press Nowhere", "test.script:1: no object named 'Nowhere' in the running scenes"},
        {"at 0 press Shown/Nowhere", "no object named 'Shown/Nowhere'"},
        {"at 0 press Plain", "test.script:1: object 'Plain' has no Button"},
        {"at 0 call Plain Target.Ping", "object 'Plain' has no Target"},
        {"at 0 call Nowhere Target.Ping", "no object named 'Nowhere'"},
    };
    for (const Case& c : cases) {
        // Kept outside the try block: an error thrown by parsing would end the test and could not
        // be mistaken for the one expected from apply.
        Script s = parse(c.line);
        try {
            s.apply(rt, 0);
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.line << "\n  gave: " << e.what();
        }
    }
}

TEST_F(ScriptApplyTest, AnExpectationIsTracedAndOneThatFailsNamesWhatItFound) {
    // The new store goes in before the write below, which would otherwise land in the one it
    // replaces.
    rt.setStore(std::make_unique<rt::MemoryStore>());
    rt.store().write("Cash", 6234);
    rt::SceneObject& hud = rt.createObject("Hud");
    hud.addChild("Title").addComponent<rt::Text>().text = "Level 1";
    rt.system<rt::Outcome>().completed("test level");
    rt.setTimeScale(0.5);
    rt.system<rt::AdDisplay>().showBanner("top", "Ad", {});
    // The scene takes ownership of the picture and hands back a reference, whose address the Image
    // below is given.
    auto& go = rt.activeScene().addAsset(std::make_unique<rt::Picture>("count_go", "go.png"));
    hud.addChild("Count").addComponent<rt::Image>().setPicture(&go);
    rt::SceneObject& block = rt.createObject("Block");
    // The z of 3 sits between two cases below: 3.04 still counts as equal and 3.2 does not, so the
    // tolerance lies between 0.04 and 0.2.
    block.transform().setPosition({1.5f, -2, 3});
    // 0.8f is not exactly 0.8 once widened to a double, yet the trace is expected to read 0.8, so
    // the number has to be shortened before it is written.
    block.addComponent<rt::Renderer>().setColor({1, 0, 0.8f, 1});
    struct Case {
        const char* line;
        const char* failure; // "" when it holds
        const char* expected;
        const char* actual;  // as traced (JSON)
    };
    // Three colour numbers stand for an opaque colour, so 1 0 0.8 is traced with a fourth value of
    // 1. When the object or its component is missing, the expectation fails even where false was
    // expected, and the actual value is traced as null because there was nothing to read.
    const Case cases[] = {
        {"at 0 expect store Cash 6234", "", "6234", "6234"},
        {"at 0 expect store Cash 1234", "test.script:1: expect store Cash: expected 1234, found 6234", "1234", "6234"},
        {"at 0 expect store Never 0", "", "0", "0"}, // never written reads 0, as the game reads it
        {"at 0 expect active Shown/Go true", "", "true", "true"},
        {"at 0 expect active Hidden/Go true", "expect active Hidden/Go: expected true, found false", "true", "false"},
        {"at 0 expect active Nowhere false",
         "expect active Nowhere: expected false, found no object named 'Nowhere' in the running scenes", "false", "null"},
        {"at 0 expect text Title \"Level 1\"", "", R"("Level 1")", R"("Level 1")"},
        {"at 0 expect text Title \"Level 2\"", "expect text Title: expected 'Level 2', found 'Level 1'", R"("Level 2")",
         R"("Level 1")"},
        {"at 0 expect text Menu \"Level 1\"", "expect text Menu: expected 'Level 1', found object 'Menu' has no Text",
         R"("Level 1")", "null"},
        {"at 0 expect outcome completed", "", R"("completed")", R"("completed")"},
        {"at 0 expect outcome none", "expect outcome: expected none, found completed", R"("none")", R"("completed")"},
        {"at 0 expect timescale 0.5", "", "0.5", "0.5"},
        {"at 0 expect timescale 1", "expect timescale: expected 1, found 0.5", "1.0", "0.5"},
        {"at 0 expect banner top true", "", "true", "true"},
        {"at 0 expect banner top-left true", "expect banner top-left: expected true, found false", "true", "false"},
        {"at 0 expect picture Hud/Count count_go", "", R"("count_go")", R"("count_go")"},
        {"at 0 expect picture Hud/Count \"\"", "expect picture Hud/Count: expected '', found 'count_go'", R"("")",
         R"("count_go")"},
        {"at 0 expect picture Title x", "found object 'Title' has no Image", R"("x")", "null"},
        {"at 0 expect color Block 1 0 0.8", "", "[1.0, 0.0, 0.8, 1.0]", "[1.0, 0.0, 0.8, 1.0]"},
        {"at 0 expect color Block 0 1 0 0.5", "expect color Block: expected 0 1 0 0.5, found 1 0 0.8 1",
         "[0.0, 1.0, 0.0, 0.5]", "[1.0, 0.0, 0.8, 1.0]"},
        {"at 0 expect position Block 1.5 -2 3.04", "", "[1.5, -2.0, 3.04]", "[1.5, -2.0, 3.0]"},
        {"at 0 expect position Block 1.5 -2 3.2", "expect position Block: expected 1.5 -2 3.2, found 1.5 -2 3",
         "[1.5, -2.0, 3.2]", "[1.5, -2.0, 3.0]"},
    };
    for (const Case& c : cases) {
        // Adds the script line to each failure reported inside the loop, where the source position
        // alone would not tell the cases apart.
        SCOPED_TRACE(c.line);
        Script s = parse(c.line);
        // The trace still holds the events of the case before. Clearing it lets the check below
        // ask for exactly one.
        trace.clear();
        try {
            EXPECT_FALSE(s.apply(rt, 0));
            // Reached only when apply did not throw, which is right only for cases whose failure
            // text is empty.
            EXPECT_STREQ(c.failure, "") << "held";
        } catch (const shell::ExpectationFailed& e) {
            // Tests for a non-empty failure text. It is needed because searching for an empty
            // string succeeds in any message, so the next check alone would let a wrong failure
            // pass.
            EXPECT_NE(*c.failure, 0) << "failed: " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.failure), std::string::npos) << e.what();
        }
        // Checked after both outcomes: the event has to be traced before a failing expectation
        // throws.
        ASSERT_EQ(events("expect").size(), 1u);
        nlohmann::json line = events("expect")[0];
        EXPECT_EQ(line["line"], 1);
        EXPECT_EQ(line["ok"], *c.failure == 0);
        EXPECT_EQ(line["expected"], nlohmann::json::parse(c.expected));
        EXPECT_EQ(line["actual"], nlohmann::json::parse(c.actual));
    }

    // Two objects named "Go": which one is meant is the script's to say, not a failed check.
    Script s = parse("at 0 expect active Go true");
    try {
        s.apply(rt, 0);
        ADD_FAILURE() << "accepted an ambiguous name";
    } catch (const shell::ExpectationFailed& e) {
        // A failed check would claim that the game was in the wrong state, when here the script
        // did not say which object it meant.
        ADD_FAILURE() << "a failed expectation: " << e.what();
    } catch (const ScriptError& e) {
        // The pair is Hidden/Go and Shown/Go. A press settles this by taking the shown button, but
        // a check on whether an object is active cannot choose by the very thing it is asked to
        // test.
        EXPECT_NE(std::string(e.what()).find("2 objects are named 'Go': give the path"), std::string::npos) << e.what();
    }
}
