// The headless runner's loop on code-built scenes, and what the trace shows of a level.
//
//   ending a run       outcome, limits, quit, faults (a table); after the outcome (a table);
//                      the script's stop and expectations; the store at the end; run_end last
//   the trace          labels' text, components switched, destroyed objects, the bus's pose
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/Script.h"
#include "app/sim/Runner.h"
#include "platform/core/FatalError.h"
#include "platform/core/Outcome.h"
#include "platform/core/Runtime.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneLoadError.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace {

// Does one thing to the game at a given frame, the way level code would.
struct Actor : rt::Component {
    // Several entries may name the same frame; they are carried out in the order listed.
    std::vector<std::pair<int64_t, std::string>> plan; // frame, what
    void update() override {
        for (auto& [frame, what] : plan) {
            // The count already includes the frame being run, so the first update sees 1, and an
            // entry for frame 10 acts in the tenth frame.
            if (runtime().time().frameCount() != frame) continue;
            if (what == "complete") runtime().system<rt::Outcome>().completed("test level");
            if (what == "fail") runtime().system<rt::Outcome>().failed("test level");
            if (what == "quit") runtime().app().quit();
            // Leaves update at once, so entries listed after it are not carried out, while those
            // before it have already taken effect.
            if (what == "fatal") throw rt::FatalError("use of a handle to destroyed object 'Bus'");
            // The name matches the one scene that BrokenScenes lists, so the request gets as far
            // as building it and fails there.
            if (what == "load") runtime().requestLoad("Broken");
            if (what == "write") runtime().store().write("Key", 7);
        }
    }
};

struct BrokenScenes : rt::SceneSource {
    // Never returns a scene. The message has the form of a loader error with the file and the
    // object, so the test can check that this text reaches the run's result.
    std::unique_ptr<rt::Scene> build(const std::string& name) override {
        throw rt::SceneLoadError("scenes/" + name + ".json: object 'Bus': unknown component type 'Bux'");
    }
    int sceneCount() const override { return 1; }
    std::string sceneName(int) const override { return "Broken"; }
};

struct CountingAutopilot : shell::Autopilot {
    // Points to a counter in the test, because the Runner takes ownership of the autopilot and the
    // test keeps no access to the object itself.
    int* drives;
    explicit CountingAutopilot(int* d) : drives(d) {}
    void drive(rt::Runtime& rt) override {
        ++*drives;
        // Leaves a visible mark on the controls, so a test can see whether the Runner lets go of
        // them afterwards.
        rt.input().throttle = 1;
    }
};

struct Case {
    const char* name;
    std::vector<std::pair<int64_t, std::string>> plan;
    bool autopilot;
    int exitCode;
    const char* reason;
    int64_t lastFrame; // the frame count when the run ended
    // Part of the expected message; an empty string demands that there is no message at all.
    const char* message;
};

} // namespace

TEST(RunnerTest, TheRunEndsAndExitsAsTheOutcomeAndTheLimitsSay) {
    // One second at 60 frames per second makes 60 the last frame wherever the time limit ends the
    // run. Without an autopilot an outcome does not end the run and the latest one sets the exit
    // code; with one, the run ends at the outcome. Exit codes are 0 for success, 1 for a failed or
    // unfinished level, 2 for a scene that does not load and 3 for a fatal error.
    const Case cases[] = {
        {"nothing happens", {}, false, 0, "seconds", 60, ""},
        {"a failure is the outcome", {{10, "fail"}}, false, 1, "seconds", 60, "the level failed"},
        {"the latest outcome counts", {{10, "fail"}, {20, "complete"}}, false, 0, "seconds", 60, ""},
        {"the game quits", {{10, "quit"}}, false, 0, "quit", 10, ""},
        {"autopilot completes", {{10, "complete"}}, true, 0, "outcome", 10, ""},
        {"autopilot fails", {{10, "fail"}}, true, 1, "outcome", 10, "autopilot: the level failed"},
        {"autopilot runs out of time", {}, true, 1, "seconds", 60, "autopilot: the level did not finish within 1 s"},
        {"a fatal error", {{10, "fatal"}}, false, 3, "fatal", 10, "fatal error: use of a handle to destroyed object 'Bus'"},
        {"a scene that fails to load", {{10, "load"}}, false, 2, "scene", 10, "scenes/Broken.json: object 'Bus'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Runtime for each row, so that no outcome, frame count or queued load carries over
        // from the one before.
        rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
        rt.setSceneSource(std::make_unique<BrokenScenes>());
        std::vector<nlohmann::json> trace;
        rt.trace().setListener([&](const std::string& text) { trace.push_back(nlohmann::json::parse(text)); });
        rt.createObject("Level").addComponent<Actor>().plan = c.plan;
        shell::Options options;
        options.seconds = 1;
        int drives = 0;
        std::unique_ptr<shell::Autopilot> pilot;
        // Left null in the other rows, which is how the Runner is told that nobody drives.
        if (c.autopilot) pilot = std::make_unique<CountingAutopilot>(&drives);

        sim::RunResult r = sim::Runner(rt, options, nullptr, std::move(pilot)).run();

        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        // Searching for an empty string succeeds in any text, so the check above proves nothing
        // for these rows and the message has to be compared directly.
        if (*c.message == 0) {
            EXPECT_EQ(r.message, "");
        }
        // A frame that ends in a fatal error or a failed load is counted too: both rows act in
        // frame 10 and end at 10.
        EXPECT_EQ(rt.time().frameCount(), c.lastFrame);
        if (c.autopilot) {
            EXPECT_EQ(drives, c.lastFrame); // asked once before every frame
        }
        // An assertion and not an expectation, because back() on an empty vector is undefined.
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back()["event"], "run_end");
        // The exit code in the trace has to agree with the returned one in every row, the fatal
        // error and the failed load included.
        EXPECT_EQ(trace.back()["exit"], c.exitCode);
    }
}

TEST(RunnerTest, AfterTheOutcomeTheRunGoesOnHandsOffAndEndsWithTheOutcomesCode) {
    struct AfterCase {
        const char* name;
        std::vector<std::pair<int64_t, std::string>> plan;
        double seconds;
        int exitCode;
        const char* reason;
        int64_t lastFrame;
    };
    // Outcome at frame 10, and --after-outcome 0.5: the run ends by frame 40.
    const AfterCase cases[] = {
        {"the time after runs out", {{10, "complete"}}, 10, 0, "outcome", 40},
        {"a later outcome changes nothing", {{10, "complete"}, {20, "fail"}}, 10, 0, "outcome", 40},
        {"a failure stays a failure", {{10, "fail"}, {20, "complete"}}, 10, 1, "outcome", 40},
        {"--seconds comes first", {{10, "fail"}}, 0.5, 1, "seconds", 30},
        {"the game quits", {{10, "complete"}, {25, "quit"}}, 10, 0, "quit", 25},
    };
    for (const AfterCase& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
        rt.createObject("Level").addComponent<Actor>().plan = c.plan;
        shell::Options options;
        // The limit counts from the start of the run and not from the outcome. At 0.5 s it gives
        // 30 frames and comes before the 40 that the time after the outcome would allow.
        options.seconds = c.seconds;
        // Half a second is 30 frames, added to the 10 before the outcome.
        options.afterOutcome = 0.5;
        int drives = 0;
        sim::RunResult r = sim::Runner(rt, options, nullptr, std::make_unique<CountingAutopilot>(&drives)).run();
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.reason, c.reason);
        // The message follows the outcome at frame 10 and not a later one, in contrast to a run
        // without an autopilot. In the row where the time limit comes first it still names the
        // failure, not a level that did not finish.
        EXPECT_EQ(r.message, c.exitCode ? "autopilot: the level failed" : "");
        EXPECT_EQ(rt.time().frameCount(), c.lastFrame);
        EXPECT_EQ(drives, 10);                // it stops driving at the outcome ...
        EXPECT_EQ(rt.input().throttle, 0.0f); // ... and lets go of the controls
    }
}

TEST(RunnerTest, TheScriptStopsTheRunFailsItByAnExpectationAndAMissingObjectIsBadInput) {
    // Left empty, since press, expect and stop name no component type and only a call would need
    // one.
    rt::TypeRegistry registry;
    {
        // A failed expectation fails the run like a failed level; the ones before it held.
        rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
        std::vector<nlohmann::json> trace;
        rt.trace().setListener([&](const std::string& text) { trace.push_back(nlohmann::json::parse(text)); });
        // Frame 5 lies well before the first check at 0.5 s, so the value 7 is in the store by
        // then.
        rt.createObject("Level").addComponent<Actor>().plan = {{5, "write"}};
        // The three lines fall after frames 30, 45 and 48. The second fails, so the stop on the
        // third must not be reached and cannot turn the result into a success.
        shell::Script s = shell::Script::parse("at 0.5 expect store Key 7\nat 0.75 expect store Key 8\nat 0.8 stop\n",
                                               "check.script", registry);
        sim::RunResult r = sim::Runner(rt, shell::Options{}, &s, nullptr).run();
        EXPECT_EQ(r.exitCode, 1);
        // The exit code is the same as for a failed level, so the reason is what tells the two
        // apart.
        EXPECT_EQ(r.reason, "expect");
        EXPECT_EQ(r.message, "check.script:2: expect store Key: expected 8, found 7");
        // 0.75 s at 60 frames per second is 45 frames: the check comes before the next frame, and
        // none is run after it fails.
        EXPECT_EQ(rt.time().frameCount(), 45);
        ASSERT_GE(trace.size(), 3u);
        // A negative index on end() counts back from the last line, which is why at least three
        // lines are asserted first.
        EXPECT_EQ(trace.end()[-1]["event"], "run_end");
        EXPECT_EQ(trace.end()[-2]["event"], "expect");
        EXPECT_EQ(trace.end()[-2]["ok"], false);
        EXPECT_EQ(trace.end()[-3]["event"], "expect");
        EXPECT_EQ(trace.end()[-3]["ok"], true);
    }
    {
        rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
        shell::Script s = shell::Script::parse("at 0.5 stop\n", "run.script", registry);
        shell::Options options;
        // Frames three times as long as the default 1/60 s: ten of them reach 0.5 s where the
        // default would need 30.
        options.step = 0.05;
        sim::RunResult r = sim::Runner(rt, options, &s, nullptr).run();
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.reason, "stop");
        EXPECT_EQ(rt.time().frameCount(), 10); // frames of the --step length
    }
    {
        rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
        // The line is well formed, and the scene has no objects at all, so the error comes at 0.25
        // s, after 15 frames, and not while parsing.
        shell::Script s = shell::Script::parse("at 0.25 press Start\n", "run.script", registry);
        sim::RunResult r = sim::Runner(rt, shell::Options{}, &s, nullptr).run();
        // The same code as for a scene that does not load: the input was wrong, and nothing was
        // found out about the level.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.message, "run.script:1: no object named 'Start' in the running scenes");
        EXPECT_EQ(rt.time().frameCount(), 15);
    }
}

TEST(RunnerTest, EndingBetweenFramesCommitsTheStoreButAFatalFrameLeavesItsWritesOut) {
    rt::TypeRegistry registry;
    {
        rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
        struct WritesOnWake : rt::Component {
            void wake() override { runtime().store().write("Woken", 1); }
        };
        rt.createObject("O").addComponent<WritesOnWake>(); // written before any frame
        // Stops before the first frame, so a commit made at the end of a frame cannot be what
        // saves the value.
        shell::Script s = shell::Script::parse("at 0 stop\n", "run.script", registry);
        EXPECT_EQ(sim::Runner(rt, shell::Options{}, &s, nullptr).run().exitCode, 0);
        EXPECT_EQ(rt.time().frameCount(), 0);
        // Cast to the concrete type to reach discardPending; the reference form throws if the
        // Runtime held some other store.
        auto& store = dynamic_cast<rt::MemoryStore&>(rt.store());
        store.discardPending(); // what a crash now would lose
        // Pending writes are gone by now, so the value can only be read if the Runner committed it
        // when the run ended.
        EXPECT_EQ(store.read("Woken"), 1);
    }
    {
        rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
        // Both act in frame 5 and their order matters: the write is made first and is still
        // pending when the throw breaks off the frame. The other way round, nothing would be
        // written and the test would pass without proving anything.
        rt.createObject("Level").addComponent<Actor>().plan = {{5, "write"}, {5, "fatal"}};
        EXPECT_EQ(sim::Runner(rt, shell::Options{}, nullptr, nullptr).run().exitCode, 3);
        auto& store = dynamic_cast<rt::MemoryStore&>(rt.store());
        store.discardPending();
        // The write must not survive, as the frame it belongs to was never finished. A commit on
        // every kind of ending would leave the key in the store.
        EXPECT_FALSE(store.exists("Key"));
    }
}

TEST(RunnerTest, RunEndStaysTheLastLineWhileTheRuntimeIsTornDown) {
    // Like a looping sound that says it stopped when its object goes with the scene.
    struct TracesWhenStopped : rt::Component {
        void disabled() override { runtime().trace().event("sound_stop", {{"object", object().path()}}); }
    };
    // Declared outside the block so that it outlives the Runtime; the listener can still be called
    // while the Runtime is being destroyed.
    std::vector<std::string> events;
    {
        rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
        rt.trace().setListener([&](const std::string& text) { events.push_back(nlohmann::json::parse(text)["event"]); });
        // Still active when the run ends, so its disabled() has a line to trace during the
        // teardown.
        rt.createObject("Ambience").addComponent<TracesWhenStopped>();
        shell::Options options;
        options.seconds = 0.1;
        EXPECT_EQ(sim::Runner(rt, options, nullptr, nullptr).run().exitCode, 0);
    }
    ASSERT_FALSE(events.empty());
    // Checked after the block, when the Runtime is gone. A "sound_stop" from the teardown that
    // still reached the listener would be last here instead.
    EXPECT_EQ(events.back(), "run_end");
}

// What a level does that a designer reads in the trace, frame by frame, on a code-built scene.
class RunTraceTest : public ::testing::Test {
protected:
    RunTraceTest() {
        rt.trace().setListener([this](const std::string& text) { trace.push_back(nlohmann::json::parse(text)); });
    }
    // Runs frames directly, without a Runner, so these tests see just the lines that the Runtime
    // and its components trace.
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0 / 60);
    }
    std::vector<nlohmann::json> events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        // Returns copies in traced order, so a result taken before more frames are run does not
        // change.
        for (auto& l : trace)
            if (l["event"] == name) out.push_back(l);
        return out;
    }

    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
    std::vector<nlohmann::json> trace;
};

TEST_F(RunTraceTest, ALabelTracesEachChangeOfItsTextButNotTheTextItStartsWith) {
    rt::SceneObject& hud = rt.createObject("Hud");
    rt::Text& timer = hud.addChild("Timer").addComponent<rt::Text>();
    // Set before the first frame, so this is the text the label starts with, and later changes are
    // measured against it.
    timer.text = "6:45";
    frames(2);
    EXPECT_TRUE(events("text").empty());

    timer.text = "6:44";
    frames(1);
    timer.text = "6:44"; // assigned again each frame by the count-down: no change
    frames(2);
    ASSERT_EQ(events("text").size(), 1u);
    EXPECT_EQ(events("text")[0]["object"], "Hud/Timer");
    EXPECT_EQ(events("text")[0]["text"], "6:44");
    // Two frames ran before the change, so it is noticed in the third, and the two after it add
    // nothing.
    EXPECT_EQ(events("text")[0]["frame"], 3);

    // Changed while hidden: told once it is shown again, against what was traced last.
    hud.setActive(false);
    timer.text = "TIME UP";
    frames(2);
    // The change was made while the parent was off, so the count stays at one until the label is
    // shown again.
    EXPECT_EQ(events("text").size(), 1u);
    hud.setActive(true);
    frames(2);
    ASSERT_EQ(events("text").size(), 2u);
    EXPECT_EQ(events("text")[1]["text"], "TIME UP");
}

TEST_F(RunTraceTest, AHugeLabelIsCutBetweenCharactersInTheTrace) {
    rt::Text& page = rt.createObject("Page").addComponent<rt::Text>();
    // This frame makes the empty text the starting point; without it the long text would count as
    // the first one and not be traced.
    frames(1);
    // A two-byte character straddles the cut: the trace keeps it whole or not at all.
    page.text = std::string(rt::Text::kMaxTracedText - 1, 'a') + std::string(5000, 'b') + "\xc3\xa9";
    // The inserted character begins at the last byte inside the limit and its second byte lies
    // just past it, so a cut by bytes alone would leave half a character and invalid UTF-8.
    page.text.insert(rt::Text::kMaxTracedText - 1, "\xc3\xa9");
    frames(1);
    ASSERT_EQ(events("text").size(), 1u);
    std::string traced = events("text")[0]["text"];
    // What remains is one byte short of the limit, as the whole character was dropped. The size in
    // brackets is that of the full text in bytes, not of the part that was cut off.
    EXPECT_EQ(traced, std::string(rt::Text::kMaxTracedText - 1, 'a') + "... (" + std::to_string(page.text.size()) +
                          " bytes)");
}

TEST_F(RunTraceTest, SwitchingAComponentOnOrOffIsTracedOnlyWhenItsFlagChanges) {
    rt::Text& label = rt.createObject("Hud").addChild("Prompt").addComponent<rt::Text>();
    label.setEnabled(true); // on already
    label.setEnabled(false);
    // The second switch-off finds the flag already off, so the count below stays at one.
    label.setEnabled(false);
    frames(1);
    label.setEnabled(true);
    std::vector<nlohmann::json> off = events("disable"), on = events("enable");
    ASSERT_EQ(off.size(), 1u);
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(off[0]["object"], "Hud/Prompt");
    EXPECT_EQ(off[0]["component"], "Text");
    // Traced between frames, the line carries the number of the last frame that ran, which is 1
    // here.
    EXPECT_EQ(on[0]["frame"], 1);

    // A scene still being built (by the loader, from its file) is no part of the run yet.
    rt::Scene detached("Next");
    // This scene was never handed to the Runtime, so switching its component off leaves the count
    // of "disable" lines where it was.
    detached.createRoot("Panel").addComponent<rt::Text>().setEnabled(false);
    EXPECT_EQ(events("disable").size(), 1u);
}

TEST_F(RunTraceTest, ADestroyedSubtreeIsTracedOnceByItsRootWhenItGoes) {
    // Told before what the going does (the horn that stops with the car).
    struct TracesWhenStopped : rt::Component {
        void disabled() override { runtime().trace().event("sound_stop", {{"object", object().path()}}); }
    };
    rt::SceneObject& traffic = rt.createObject("Traffic");
    rt::SceneObject& car = traffic.addChild("Car");
    // Two levels below the traffic object, so it goes only because its parents do, and its own
    // line shows when that happens.
    car.addChild("Horn").addComponent<TracesWhenStopped>();
    rt::SceneObject& cone = rt.createObject("Cone");
    frames(1);
    rt.destroy(car.child(0)); // asked before its parent, and goes with it
    rt.destroy(car);
    rt.destroy(cone);
    // Asking twice for the same object must still give one line.
    rt.destroy(cone);
    EXPECT_TRUE(events("destroy").empty()); // not until the end of the frame
    frames(1);
    // Both kinds of event go into one list, because their order relative to each other is what is
    // tested.
    std::vector<std::string> seen;
    for (auto& l : trace)
        if (l["event"] == "destroy" || l["event"] == "sound_stop")
            seen.push_back(l["event"].get<std::string>() + " " + l["object"].get<std::string>());
    // Both "destroy" lines come before the horn's, so a reader sees the cause before its effect.
    // The horn has no "destroy" line of its own, although it was asked for separately and first,
    // as the car's line covers everything below it.
    EXPECT_EQ(seen, (std::vector<std::string>{"destroy Traffic/Car", "destroy Cone", "sound_stop Traffic/Car/Horn"}));
    // The requests came after frame 1 and were carried out at the end of the next one.
    EXPECT_EQ(events("destroy")[0]["frame"], 2);
}

TEST_F(RunTraceTest, PoseEveryTracesThePlayerBusAtEachMultipleOfItsGameInterval) {
    rt::SceneObject& bus = rt.createObject("Bus");
    bus.setTag("Player");
    bus.setActive(false); // no bus yet: no pose
    // Two decimals, to show the rounding to one in the trace: 12.34 becomes 12.3 and -5.06 becomes
    // -5.1.
    bus.transform().setPosition({12.34f, 1.1f, -5.06f});
    bus.transform().setEulerAngles({0, 90, 0}); // facing +X
    rt::RigidBody& body = bus.addComponent<rt::RigidBody>();
    // A kinematic body does not fall or drift, so the pose at frame 60 is still the one set here.
    // It is also what the trace reports as "held".
    body.setKinematic(true);
    bus.addComponent<rt::VehicleController>();
    struct ShowsBus : rt::Component {
        rt::SceneObject* bus = nullptr;
        void update() override {
            // Frame 40 is about 0.67 s, past the marks at 0 and 0.5 s and before the one at 1 s.
            if (runtime().time().frameCount() == 40) bus->setActive(true);
        }
    };
    rt.createObject("Level").addComponent<ShowsBus>().bus = &bus;
    shell::Options options;
    // Long enough for the marks at 1 and 1.5 s and too short for the one at 2 s.
    options.seconds = 1.6;
    options.poseEvery = 0.5;

    sim::Runner(rt, options, nullptr, nullptr).run();

    std::vector<nlohmann::json> poses = events("pose");
    ASSERT_EQ(poses.size(), 2u); // 0 and 0.5 s passed before the bus ran
    // The first pose waits for the next multiple, 1 s or frame 60, and is not given at once when
    // the bus appears at frame 40.
    EXPECT_EQ(poses[0]["frame"], 60);
    EXPECT_EQ(poses[1]["frame"], 90);
    nlohmann::json fields = poses[0];
    // The clock fields are removed so the rest can be compared as a whole, and an added or missing
    // pose field fails the test too.
    for (const char* clock : {"frame", "t", "rt", "event"}) fields.erase(clock);
    EXPECT_EQ(fields, nlohmann::json::parse(R"({"x":12.3,"y":1.1,"z":-5.1,"heading":90.0,"kmh":0.0,"held":true})"));
}
