// The hurdle course's handlers on a small level scene (levels/HurdleScene.h): hurdle hits and
// the hit limit, the finish sequence and its timings, the race-finish trigger.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "courses/CCCClollll.h"
#include "courses/CheckPointManager1.h"
#include "levels/GameManager1.h"
#include "levels/HurdleScene.h"
#include "levels/LevelEnd.h"
#include "levels/TestScenes.h"
#include "platform/core/Runtime.h"
#include "platform/core/Store.h"
#include "platform/store/MemoryStore.h"
#include "progress/Selection.h"

namespace {

// One frame at 60 frames per second; the waits below are turned into whole numbers of these.
constexpr double kDt = 1.0 / 60.0;
constexpr rt::Color kRed{1, 0, 0, 1};
constexpr rt::Color kWhite{1, 1, 1, 1};

// Fills in only the other object, which is enough for the handlers called here. The contact holds
// a pointer, so the object must stay alive during the call.
rt::Contact touching(rt::SceneObject& other) {
    rt::Contact c;
    c.other = &other;
    return c;
}

class HurdleCourseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Chosen before the scene is loaded, so the level number is in place when its components
        // start. The tests then expect the finish to raise LevelsUnlocked1 from 2 to 3.
        Selection::Of(rt).Level_num1 = 2;
        auto scenes = std::make_unique<TestScenes>();
        scenes->add("SampleScene1", buildHurdleScene);
        rt.setSceneSource(std::move(scenes));
        rt.loadSceneNow("SampleScene1");
        step();
        rt.store().write("LevelsUnlocked1", 2);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.frame(kDt);
    }
    // The 0.5 rounds to the nearest frame. A quotient such as 0.2 / kDt may come out just under
    // 12, and plain truncation would then run one frame too few.
    void seconds(double s) { step(int(s / kDt + 0.5)); }
    rt::SceneObject& at(const std::string& path) {
        rt::SceneObject* o = rt.find(path);
        // Turns a wrong path into an exception with the path in it, which fails the test instead
        // of dereferencing null.
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Reads the object's own switch and does not look at its parents.
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    // Looked up again on each call, so that nothing is kept across the scene reloads some tests
    // do.
    CheckPointManager1& course() { return *at("World/Bus").getComponent<CheckPointManager1>(); }
    // Calls the handler directly, so a hit needs no physics and takes no time; it is complete when
    // this returns.
    void bump(const std::string& path) { course().collisionBegan(touching(at(path))); }
    void enter(const std::string& path) { course().triggerEntered(touching(at(path))); }
    // Reads the colour the renderer draws with, which can differ between two objects that share a
    // material.
    rt::Color colourOf(const std::string& path) { return at(path).getComponent<rt::Renderer>()->drawn()->color; }
    GameManager1& gm() { return *GameManager1::Instance; }

    // The store lives in memory and is new for each test, so Cash starts at 0.
    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
};

// ---- hurdle hits --------------------------------------------------------------------------------

TEST_F(HurdleCourseTest, AHitTurnsOnlyThatHurdleRedAndPlaysTheHitSound) {
    // The label runs one below the counter: hit starts at 3 while the label reads 2, since the
    // third hit is the one that fails the level.
    EXPECT_EQ(course().hitLabel->text, "Hits to spare: 2");
    bump("Hurdles/HurdleA");
    EXPECT_EQ(colourOf("Hurdles/HurdleA"), kRed);
    EXPECT_EQ(colourOf("Hurdles/HurdleB"), kWhite) << "HurdleB shares HurdleA's material";
    EXPECT_EQ(colourOf("Hurdles/Cone"), kWhite);
    EXPECT_TRUE(course().hitSound->isPlaying());
    EXPECT_EQ(course().hit, 2);
    EXPECT_EQ(course().hitLabel->text, "Hits to spare: 1");

    // Taken after the first hit, so the check below shows that the cone and the finish line add no
    // further play.
    unsigned plays = course().hitSound->playCount();
    bump("Hurdles/Cone"); // not a hurdle
    bump("Finish");
    EXPECT_EQ(course().hit, 2);
    EXPECT_EQ(course().hitSound->playCount(), plays);
    EXPECT_EQ(colourOf("Hurdles/Cone"), kWhite);
}

// left is the counter after all the hits, starting from 3, so two hits leave 1. It goes on below
// zero: four hits leave -1.
struct HitCase {
    std::vector<const char*> hurdles; // hit in this order
    int left;
    bool failed;
};

class HurdleHitLimit : public HurdleCourseTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HurdleHitLimit, TheThirdHitFailsTheLevelAndLaterHitsOnlySoundAndColour) {
    for (const char* h : GetParam().hurdles) bump(std::string("Hurdles/") + h);
    EXPECT_EQ(course().hit, GetParam().left);
    EXPECT_EQ(shown("UI/Failed"), GetParam().failed);
    EXPECT_EQ(gm().isFail, GetParam().failed);
    EXPECT_EQ(gm().MainSound->isPaused(), GetParam().failed) << "a hit after the failing one reports nothing";
    // The sound plays for each hit, including those after the level has failed.
    EXPECT_EQ(course().hitSound->playCount(), GetParam().hurdles.size());
    // After a failure the label stays at 0 even when the counter is at -1. After two hits it also
    // reads 0, because 1 - 1 is 0, though the level is not yet lost.
    EXPECT_EQ(course().hitLabel->text, GetParam().failed ? "Hits to spare: 0" : "Hits to spare: " +
                                                                                     std::to_string(GetParam().left - 1));
}

// The second and third rows reach the limit with repeated hits on the same hurdle, so it is hits
// that count and not the number of different hurdles.
INSTANTIATE_TEST_SUITE_P(Table, HurdleHitLimit,
                         ::testing::Values(HitCase{{"HurdleA", "HurdleB"}, 1, false},
                                           HitCase{{"HurdleA", "HurdleB", "HurdleA"}, 0, true},
                                           HitCase{{"HurdleA", "HurdleA", "HurdleA"}, 0, true},
                                           HitCase{{"HurdleA", "HurdleB", "HurdleA", "HurdleB"}, -1, true}));

TEST_F(HurdleCourseTest, AHitAfterTheFailureDoesNotPauseTheRestartedMusicAgain) {
    for (int i = 0; i < 3; ++i) bump("Hurdles/HurdleA");
    // Three hits have failed the level and paused the music. Playing it again by hand makes a
    // second pause visible.
    gm().MainSound->play();
    bump("Hurdles/HurdleB");
    EXPECT_TRUE(gm().MainSound->isPlaying());
    EXPECT_EQ(colourOf("Hurdles/HurdleB"), kRed);
}

// ---- the finish ---------------------------------------------------------------------------------

TEST_F(HurdleCourseTest, TheFinishFreezesTheBusThenShowsTheCelebrationAndCompletesFourSecondsLater) {
    auto* body = at("World/Bus").getComponent<rt::RigidBody>();
    enter("Finish");
    // Twelve frames in, the bus still moves freely. The next six bring the freeze, which puts it
    // between 0.2 and 0.3 s after the finish is entered.
    seconds(0.2);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(shown("Pars/Par2"));
    seconds(0.1);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(shown("Pars/Par2"));
    EXPECT_FALSE(shown("Pars/Par1"));
    EXPECT_TRUE(shown("FinCam"));
    EXPECT_FALSE(shown("DriveCam"));
    // Now 4.2 s after entering. The panel appears within the next 0.1 s, which fits four seconds
    // counted from the freeze and not from the entry.
    seconds(3.9);
    EXPECT_FALSE(shown("UI/Complete"));
    seconds(0.1);
    EXPECT_TRUE(shown("UI/Complete"));
    EXPECT_EQ(rt.store().read("Cash"), 2500);
    EXPECT_EQ(rt.store().read("LevelsUnlocked1"), 3);
}

TEST_F(HurdleCourseTest, PauseHoldsTheFinishSequenceAndResumeLetsItEnd) {
    enter("Finish");
    seconds(1);
    gm().GameMangerUIFunc("Pause");
    // Far longer than the rest of the sequence, so a timer that ignored the pause would have
    // finished by now.
    seconds(10);
    EXPECT_FALSE(shown("UI/Complete"));
    gm().GameMangerUIFunc("Resume");
    // One second passed before the pause, so this makes 4.3 s of running time, the same total as
    // in the test without a pause.
    seconds(3.3);
    EXPECT_TRUE(shown("UI/Complete"));
}

TEST_F(HurdleCourseTest, AFinishAfterTheFailureStillCelebratesButOnlyOpensTheNextLevel) {
    for (int i = 0; i < 3; ++i) bump("Hurdles/HurdleA");
    enter("Finish");
    seconds(0.3);
    EXPECT_TRUE(shown("Pars/Par2"));
    EXPECT_TRUE(shown("FinCam"));
    seconds(4.0);
    EXPECT_FALSE(shown("UI/Complete"));
    EXPECT_TRUE(shown("UI/Failed"));
    // No reward after a failure, but the next level is still opened, as the following line checks.
    EXPECT_EQ(rt.store().read("Cash"), 0);
    EXPECT_EQ(rt.store().read("LevelsUnlocked1"), 3);
}

TEST_F(HurdleCourseTest, EnteringTheFinishTwiceRunsTwoSequencesThatPayOnce) {
    enter("Finish");
    seconds(0.1);
    enter("Finish");
    // Covers the end of both sequences, which started 0.1 s apart. Paying twice would give 5000,
    // and unlocking twice would give 4.
    seconds(5);
    EXPECT_EQ(rt.store().read("Cash"), 2500);
    EXPECT_EQ(rt.store().read("LevelsUnlocked1"), 3);
}

// ---- the race finish ----------------------------------------------------------------------------

TEST_F(HurdleCourseTest, ARivalReachingTheRaceEndFailsTheLevelAndNothingElseDoes) {
    auto& end = *at("RaceEnd").getComponent<CCCClollll>();
    // Neither the bus nor the finish object counts as a rival. The music still playing afterwards
    // shows that these entries had no side effect.
    end.triggerEntered(touching(at("World/Bus")));
    end.triggerEntered(touching(at("Finish")));
    EXPECT_FALSE(gm().isFail);
    EXPECT_TRUE(gm().MainSound->isPlaying());
    end.triggerEntered(touching(at("Rival")));
    EXPECT_TRUE(gm().isFail);
    EXPECT_TRUE(shown("UI/Failed"));
}

// The panel says what ended the run: the first cause holds, a later one changes nothing, and a
// plain LevelFailed (a script's) gives none.
TEST_F(HurdleCourseTest, TheFailedPanelSaysTheFirstCauseOnly) {
    for (int i = 0; i < 3; ++i) bump("Hurdles/HurdleA");
    // The rival arrives when the level is already lost, so the text has to remain that of the
    // third hit.
    at("RaceEnd").getComponent<CCCClollll>()->triggerEntered(touching(at("Rival")));
    EXPECT_EQ(gm().FailedReason->text, LevelEnd::kThirdHit);

    // Loading the scene again starts a new run in the same runtime. gm() fetches the manager anew,
    // so the checks below read the fresh one.
    rt.loadSceneNow("SampleScene1");
    step();
    at("RaceEnd").getComponent<CCCClollll>()->triggerEntered(touching(at("Rival")));
    EXPECT_EQ(gm().FailedReason->text, LevelEnd::kRivalFirst);

    rt.loadSceneNow("SampleScene1");
    step();
    gm().LevelFailed();
    EXPECT_TRUE(gm().isFail);
    EXPECT_EQ(gm().FailedReason->text, "");
}

TEST_F(HurdleCourseTest, ARivalArrivingAfterTheCompletionOnlyPausesTheMusic) {
    // With the level completed first, the rival can no longer fail it. The music is still paused,
    // so that step does not depend on the failure being accepted.
    gm().LevelComp();
    at("RaceEnd").getComponent<CCCClollll>()->triggerEntered(touching(at("Rival")));
    EXPECT_FALSE(gm().isFail);
    EXPECT_FALSE(shown("UI/Failed"));
    EXPECT_TRUE(gm().MainSound->isPaused());
}

} // namespace
