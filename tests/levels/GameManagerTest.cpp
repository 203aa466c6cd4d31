// The route mode's level controller on a small route scene (GamePlayScene.h).
//
//   count-down label   the digits' format
//   set-up             level and bus from the selection, start point, instruction
//   count-down         Skip, time running out, pause and resume, carried into the next level
//   buttons            restart, next, menu, names, radio, door and horn
//   end states         completion and failure in either order (a table)
//   banners            the top banner while driving
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "ads/ADManager.h"
#include "ads/FakeBanners.h"
#include "levels/CountdownLabel.h"
#include "levels/GameManager.h"
#include "levels/GamePlayScene.h"
#include "levels/TestScenes.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/core/Store.h"
#include "platform/ui/Text.h"
#include "progress/Selection.h"

namespace {

// Length of one simulated frame. The count-down tests are worked out from it: the first counted
// frame takes 405 s to about 404.983 s, which the label shows as 6 minutes 44.
constexpr double kDt = 1.0 / 60.0;

// ---- the label format ---------------------------------------------------------------------------

struct LabelCase {
    int minutes, seconds;
    const char* text;
};

class CountdownLabelFormat : public ::testing::TestWithParam<LabelCase> {};

TEST_P(CountdownLabelFormat, SpacesTheDigitsOfEachTwoDigitNumber) {
    // The last digit of a number is split from what stands before it, so 123 minutes come out as
    // "12 3", while a number below ten gets a leading zero: 9 seconds give "0 9".
    EXPECT_EQ(CountdownLabel(GetParam().minutes, GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, CountdownLabelFormat,
                         ::testing::Values(LabelCase{6, 44, "0 6 : 4 4"}, LabelCase{0, 59, "0 0 : 5 9"},
                                           LabelCase{0, 9, "0 0 : 0 9"}, LabelCase{0, 0, "0 0 : 0 0"},
                                           LabelCase{10, 5, "1 0 : 0 5"}, LabelCase{123, 0, "12 3 : 0 0"}));

// Runs the controller inside a real runtime with an in-memory store and two scenes built in code.
// SetUp leaves the GamePlay scene loaded and one frame old, so a test body starts with the
// controller set up and its count-down still waiting.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This flag is static and outlives both scene and runtime. Left set by an earlier test
        // that pressed Skip, it would start this test's count-down in its very first frame.
        GameManager::m_startTimer = false;
        // The selection has to be in place before the scene loads, because the controller picks
        // its level and bus from it while setting up.
        Selection::Of(rt).Level_num = 1;
        Selection::Of(rt).Carnum = 1;
        auto scenes = std::make_unique<TestScenes>();
        // Build indexes follow the order of the add calls, so Menu gets 0 and GamePlay 1. The Menu
        // button loads index 0, so swapping these two lines would send it back to GamePlay.
        scenes->add("Menu", [](rt::Scene&) {});
        scenes->add("GamePlay", buildGamePlay);
        rt.setSceneSource(std::move(scenes));
        rt.trace().setListener([this](const std::string& text) {
        nlohmann::json e = nlohmann::json::parse(text);
            // Trace lines of other kinds pass through here too; the default "" lets a line without
            // an event field be skipped instead of throwing.
            if (e.value("event", "") == "outcome") outcomes.push_back(e);
        });
        rt.loadSceneNow("GamePlay");
        // The controller sets itself up in the scene's first frame, so without this step Instance
        // would not be ready for the tests.
        step();
    }
    void TearDown() override {
        // Clears the static flag again so that a running count-down does not leak into whatever
        // test runs next in this process.
        GameManager::m_startTimer = false;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.frame(kDt);
    }
    // Looks the instance up afresh on each call, so after a reload it reaches the new controller.
    // Between the frame that reloads and the next one there is no live instance, and it must not
    // be called then.
    GameManager& gm() { return *GameManager::Instance; }
    // Finds inactive objects as well, which the checks for hidden levels and panels depend on.
    // Throwing names a mistyped path in the test report instead of crashing on a null pointer.
    rt::SceneObject& at(const std::string& path) {
        rt::SceneObject* o = rt.find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    const std::string& label() { return gm().m_timerLabel->text; }
    rt::AudioSource& mainSound() { return *at("MainSound").getComponent<rt::AudioSource>(); }
    // Calls the handler with the button's name directly, so a press works whether or not that
    // button is on screen.
    void press(const std::string& name) { gm().GameMangerUIFunc(name); }

    // The store starts empty for each test, so a key such as isNext exists only if the code under
    // test wrote it.
    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
    std::vector<nlohmann::json> outcomes;
};

TEST_F(GameManagerTest, SetUpShowsTheSelectedLevelAndPutsTheSelectedBusAtItsStartPointByLocalValues) {
    ASSERT_TRUE(GameManager::Instance.alive());
    EXPECT_EQ(gm().levelno, 1);
    EXPECT_EQ(gm().Busno, 1);
    EXPECT_TRUE(shown("Env"));
    EXPECT_FALSE(shown("Levels/Level0"));
    EXPECT_TRUE(shown("Levels/Level1"));
    EXPECT_FALSE(shown("Levels/Level2"));
    EXPECT_EQ(gm().inst->text, "Pick up the passengers");

    // Level0's start point comes first in the scene but is inactive, so it is not the one found.
    EXPECT_TRUE(gm().StartingPoint == &at("Levels/Level1/Start"));
    rt::SceneObject& bus = at("World/Bus1");
    EXPECT_TRUE(gm().ActiveBus == &bus);
    EXPECT_TRUE(bus.activeSelf());
    EXPECT_FALSE(shown("World/Bus0"));
    const rt::Transform& start = at("Levels/Level1/Start").transform();
    // Compares local with local: the bus and the start point have different parents, so equal
    // local values still leave them far apart in the world. The distance check below would fail if
    // world values had been copied.
    EXPECT_EQ(bus.transform().localPosition(), start.localPosition());
    EXPECT_LT(rt::Quat::angle(bus.transform().localRotation(), start.localRotation()), 0.01f);
    EXPECT_GT(rt::Vec3::distance(bus.transform().position(), start.position()), 50.0f);
    // The level's tank: level 1 starts it low, the other bus is left as it was.
    EXPECT_FLOAT_EQ(bus.getComponent<rt::VehicleController>()->fuel, 12);
    EXPECT_FLOAT_EQ(at("World/Bus0").getComponent<rt::VehicleController>()->fuel, 100);

    // The count-down is set but not running; the label and the panels are left as they are.
    EXPECT_FLOAT_EQ(gm().m_leftTime, 405.0f);
    EXPECT_EQ(gm().m_startingMinutes, 6);
    EXPECT_EQ(gm().m_seconds, 45);
    // The dashes are the scene's own text; the label is not written until the count-down runs.
    EXPECT_EQ(label(), "--");
    EXPECT_TRUE(shown("UI/Instruction"));
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 1.0);
}

TEST_F(GameManagerTest, SkipStartsTheCountDownAndShowsTheEnginePrompt) {
    step(30);
    EXPECT_FLOAT_EQ(gm().m_leftTime, 405.0f) << "no count-down before Skip";

    press("Skip");
    EXPECT_FALSE(shown("UI/Instruction"));
    EXPECT_TRUE(shown("UI/TurnON"));
    EXPECT_TRUE(gm().StartButton->isEnabled());
    EXPECT_TRUE(GameManager::m_startTimer);
    // One frame leaves about 404.983 s. The fraction is dropped, and 404 s are 6 * 60 + 44.
    step();
    EXPECT_EQ(label(), "0 6 : 4 4");

    // The step is added because the next frame takes it off again, leaving 59.5 s. Half a second
    // of margin keeps float rounding from tipping the label to a neighbouring second.
    gm().m_leftTime = 59.5f + float(kDt);
    step();
    EXPECT_EQ(label(), "0 0 : 5 9");
    gm().m_leftTime = 9.2f + float(kDt);
    step();
    EXPECT_EQ(label(), "0 0 : 0 9");
    EXPECT_EQ(gm().m_startingMinutes, 0);
    EXPECT_EQ(gm().m_seconds, 9);
}

TEST_F(GameManagerTest, TimeRunningOutFailsTheLevelOnceAndStopsTheCountDown) {
    press("Skip");
    // Less than one frame of 0.0167 s, so the next step goes past zero; the label must then show
    // zeros and not a negative time.
    gm().m_leftTime = 0.01f;
    step();
    EXPECT_EQ(label(), "0 0 : 0 0");
    EXPECT_TRUE(shown("UI/Failed"));
    EXPECT_TRUE(gm().isFail);
    EXPECT_TRUE(mainSound().isPaused());
    EXPECT_FALSE(GameManager::m_startTimer);

    float left = gm().m_leftTime;
    // A marker text shows whether the label is still being written, which comparing digits could
    // miss, since a stopped clock would write the same zeros.
    gm().m_timerLabel->text = "untouched";
    step(10);
    EXPECT_EQ(gm().m_leftTime, left);
    EXPECT_EQ(label(), "untouched");
    // One report after eleven frames: running out of time must not fail the level again in each
    // later frame.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0]["result"], "failed");
    EXPECT_EQ(outcomes[0]["detail"], "GamePlay level 1, bus 1");
}

TEST_F(GameManagerTest, PauseFreezesTheCountDownAndResumeGoesOnFromTheSameValue) {
    press("Skip");
    step(60);
    press("Pause");
    EXPECT_TRUE(shown("UI/Paused"));
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 0.0);
    float frozen = gm().m_leftTime;
    std::string frozenLabel = label();
    // Frames go on while paused, but at time scale 0 they add no game time, so two real seconds
    // leave the value exactly equal.
    step(120);
    EXPECT_EQ(gm().m_leftTime, frozen);
    EXPECT_EQ(label(), frozenLabel);

    press("Resume");
    EXPECT_FALSE(shown("UI/Paused"));
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 1.0);
    step();
    // One frame is taken off, not the 120 paused ones. The tolerance is there because a float near
    // 404 resolves only about 0.00003.
    EXPECT_NEAR(gm().m_leftTime, frozen - kDt, 1e-4);
}

TEST_F(GameManagerTest, TheRunningCountDownCarriesIntoTheNextRouteLevel) {
    press("Skip");
    step(60);
    press("Restart");
    step(); // the reload happens at the end of this frame
    ASSERT_FALSE(GameManager::Instance.alive()) << "the old controller went with its scene";
    step(); // the new controller sets up, then counts down in the same frame
    ASSERT_TRUE(GameManager::Instance.alive());
    // The new level starts from a fresh 405 s, one frame of which is gone. Had the old value been
    // carried over, it would stand at about 403.98 s and show 6:43; what carries over is the
    // static running flag.
    EXPECT_EQ(label(), "0 6 : 4 4");
    EXPECT_TRUE(shown("UI/Instruction")) << "counting down behind the instruction panel";

    press("Skip");
    step();
    // Two frames have counted since the reload, the one that set the controller up and the one
    // after Skip, so Skip did not reset the time.
    EXPECT_NEAR(gm().m_leftTime, 405.0 - 2 * kDt, 1e-4) << "Skip changes nothing else";
}

TEST_F(GameManagerTest, RestartWhilePausedBringsTheLevelBackAtNormalSpeed) {
    press("Pause");
    press("Restart");
    // The first frame ends with the reload and the second lets the new controller set up.
    step(2);
    EXPECT_EQ(rt.activeSceneName(), "GamePlay");
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 1.0);
    EXPECT_FALSE(shown("UI/Paused"));
}

TEST_F(GameManagerTest, NextAfterAFailureStillAsksTheFrontEndForTheLevelSelection) {
    gm().LevelFailed();
    press("Next");
    // The flag is in the store as soon as the button is handled, while the scene changes at the
    // end of the next frame.
    EXPECT_EQ(rt.store().read("isNext"), 1);
    step();
    EXPECT_EQ(rt.activeSceneName(), "Menu");
    EXPECT_EQ(rt.activeScene().buildIndex(), 0);
}

TEST_F(GameManagerTest, MenuLoadsTheSceneAtBuildIndexZeroWithoutTouchingTheTimeScale) {
    press("Pause");
    press("Menu");
    step();
    EXPECT_EQ(rt.activeSceneName(), "Menu");
    // The pause survives the scene change, so the Menu scene comes up with time still stopped.
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 0.0);
    EXPECT_FALSE(rt.store().exists("isNext"));
}

TEST_F(GameManagerTest, ButtonNamesAreCaseSensitiveAndUnknownOnesDoNothing) {
    // "Resume " and "Skip2" rule out trimming and prefix matching as well as ignoring case.
    for (const char* name : {"skip", "PAUSE", "restart", "next", "menu", "Resume ", "", "Skip2"}) press(name);
    // A scene load asked for by mistake would take effect at the end of this frame, so the scene
    // name is checked after it.
    step();
    EXPECT_EQ(rt.activeSceneName(), "GamePlay");
    EXPECT_TRUE(shown("UI/Instruction"));
    EXPECT_FALSE(shown("UI/Paused"));
    EXPECT_FALSE(GameManager::m_startTimer);
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 1.0);
    EXPECT_FALSE(rt.store().exists("isNext"));
}

TEST_F(GameManagerTest, RadioPlaysTracksOneTwoZeroInTurn) {
    std::vector<std::string> played;
    // The index moves on before playing, so the first press gives Track1, not Track0; the fourth
    // press shows the turn starting over.
    for (int i = 0; i < 4; ++i) {
        gm().ChangingMp3();
        played.push_back(gm().aui->clip->name());
        EXPECT_TRUE(gm().aui->isPlaying());
        EXPECT_EQ(gm().aui->position(), 0.0);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Track1", "Track2", "Track0", "Track1"}));
}

TEST_F(GameManagerTest, DoorAndHornButtons) {
    gm().DooorOpen();
    EXPECT_TRUE(gm().ButtonPressed);
    EXPECT_FALSE(shown("UI/Door"));

    gm().horn();
    EXPECT_TRUE(gm().busHorn->isPlaying());
    unsigned plays = gm().busHorn->playCount();
    gm().horn();
    EXPECT_EQ(gm().busHorn->playCount(), plays + 1) << "the horn starts over on every press";
}

// ---- the end states -----------------------------------------------------------------------------

struct EndCase {
    const char* calls; // C = LevelComp, F = LevelFailed, in order
    int unlockedBefore;
    int unlockedAfter;
    // Money gained on top of the 100 the test puts in the store, not the final balance.
    int cash;
    bool completePanel, failedPanel, soundPaused;
    std::vector<std::string> outcomes; // the results reported to the app, in order
};

// Adds the parameter to the plain fixture, so each row of the table gets its own runtime, scene
// and outcome list.
class GameManagerEndStates : public GameManagerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GameManagerEndStates, WhicheverEndComesFirstHoldsAndOnlyTheUnconditionalStepsRepeat) {
    const EndCase& c = GetParam();
    // Written after the level is already set up, so the rows hold only if the end methods read the
    // store when called. The starting 100 tells adding the reward from overwriting the balance.
    rt.store().write("LevelsUnlocked", c.unlockedBefore);
    rt.store().write("Cash", 100);
    for (const char* p = c.calls; *p; ++p) *p == 'C' ? gm().LevelComp() : gm().LevelFailed();

    // The unlock is tied to the level number, not counted up: "CC" ends at 2, not 3, and a replay
    // with 3 unlocked stays at 3. It also happens after a failure ("FC"), though the cash does
    // not.
    EXPECT_EQ(rt.store().read("LevelsUnlocked"), c.unlockedAfter);
    EXPECT_EQ(rt.store().read("Cash"), 100 + c.cash);
    EXPECT_EQ(shown("UI/Complete"), c.completePanel);
    EXPECT_EQ(shown("UI/Failed"), c.failedPanel);
    EXPECT_EQ(gm().isComp, c.completePanel);
    EXPECT_EQ(gm().isFail, c.failedPanel);
    // Failing pauses the sound even when completion came first ("CF"), while the failure panel,
    // flag and report are held back.
    EXPECT_EQ(mainSound().isPaused(), c.soundPaused);
    std::vector<std::string> seen;
    for (auto& e : outcomes) seen.push_back(e["result"]);
    EXPECT_EQ(seen, c.outcomes);
}

// The selected level is 1 throughout.
INSTANTIATE_TEST_SUITE_P(
    Table, GameManagerEndStates,
    ::testing::Values(EndCase{"C", 1, 2, 5000, true, false, false, {"completed"}},
                      EndCase{"CC", 1, 2, 5000, true, false, false, {"completed"}},
                      EndCase{"C", 3, 3, 5000, true, false, false, {"completed"}}, // a replay
                      EndCase{"FC", 1, 2, 0, false, true, true, {"failed"}},
                      EndCase{"CF", 1, 2, 5000, true, false, true, {"completed"}},
                      EndCase{"FF", 1, 1, 0, false, true, true, {"failed"}}));

TEST_F(GameManagerTest, TheCountDownRunsOnAfterCompletionAndItsEndOnlyPausesTheSound) {
    press("Skip");
    gm().LevelComp();
    // Completion leaves the count-down running, so it can still reach zero and call for a failure,
    // which must not replace the completed state.
    gm().m_leftTime = 0.01f;
    step();
    EXPECT_EQ(label(), "0 0 : 0 0");
    EXPECT_TRUE(mainSound().isPaused());
    EXPECT_FALSE(shown("UI/Failed"));
    EXPECT_FALSE(gm().isFail);
    EXPECT_EQ(rt.store().read("Cash"), 5000);
}

// ---- the top banner follows the panels ----------------------------------------------------------

TEST_F(GameManagerTest, TheTopBannerShowsWhileDrivingAndHidesBehindPanels) {
    press("Skip"); // no facade yet: nothing to show, nothing breaks
    auto& ads = rt.createObject("Ads").addComponent<ADManager>();
    FakeBannerNetwork network;
    ads.CreateBannerSlots(network);
    FakeBanner& top = *network.made.at(0);
    // The later checks are about the top slot, so the order in which the slots are made is pinned
    // down first.
    ASSERT_EQ(top.position, rt::AdBanner::Position::Top);

    press("Skip");
    EXPECT_TRUE(top.shown);
    press("Pause");
    EXPECT_FALSE(top.shown);
    press("Resume");
    EXPECT_TRUE(top.shown);
    gm().LevelComp();
    EXPECT_FALSE(top.shown);
    // Brings the banner back so that the failure below has something it could hide.
    press("Resume");
    gm().LevelFailed(); // after completion: the banner stays as it is
    EXPECT_TRUE(top.shown);
}

} // namespace
