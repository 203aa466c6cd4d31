// The hurdle course's level controller on a small level scene (HurdleScene.h).
//
//   set-up      level, start point, random sky and floor, paint variants, music
//   start       the engine 1.5 s of real time after the start, paused or not
//   buttons     restart, menu, pause and resume, next, names
//   end states  completion and failure in either order (a table)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "levels/GameManager1.h"
#include "levels/HurdleScene.h"
#include "levels/TestScenes.h"
#include "platform/core/Runtime.h"
#include "platform/core/Store.h"
#include "platform/store/MemoryStore.h"
#include "progress/Selection.h"

namespace {

// Tests turn seconds into frames by dividing by this and cutting off the fraction, so a wait can
// come out one frame short.
constexpr double kDt = 1.0 / 60.0;

// Loading is a separate call and not part of SetUp, so a test can change the selection first.
// googletest builds a new fixture for each test, so the store and the outcomes start empty.
class GameManager1Test : public ::testing::Test {
protected:
    void SetUp() override {
        Selection::Of(rt).Level_num1 = 1;
        Selection::Of(rt).Carnum = 1;
    }

    // Loads the level scene with the selection as it stands and runs its first frame.
    void load(uint64_t seed = 1) {
        // Seeded before the load, so the random choices of the set-up depend on the seed alone.
        rt.random().reseed(seed);
        auto scenes = std::make_unique<TestScenes>();
        scenes->add("Menu", [](rt::Scene&) {});
        scenes->add("SampleScene1", buildHurdleScene);
        rt.setSceneSource(std::move(scenes));
        // Installed before the load, so outcomes traced during set-up are caught too. Events
        // without an "event" field count as an empty name and are passed over. Loading again does
        // not clear the list.
        rt.trace().setListener([this](const std::string& text) {
            nlohmann::json e = nlohmann::json::parse(text);
            if (e.value("event", "") == "outcome") outcomes.push_back(e["result"]);
        });
        rt.loadSceneNow("SampleScene1");
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.frame(kDt);
    }
    GameManager1& gm() { return *GameManager1::Instance; }
    rt::SceneObject& at(const std::string& path) {
        rt::SceneObject* o = rt.find(path);
        // Throwing names the missing path and fails the test, where a null pointer would crash the
        // whole run.
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    // Looks at the first material slot only; at() throws if the renderer has none.
    std::string materialOf(const std::string& path) {
        return at(path).getComponent<rt::Renderer>()->materials().at(0)->name();
    }
    rt::VehicleController& bus() { return *at("World/Bus").getComponent<rt::VehicleController>(); }
    // Goes straight to the handler by button name, so neither a UI button nor a click phase is
    // involved.
    void press(const std::string& name) { gm().GameMangerUIFunc(name); }

    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
    std::vector<std::string> outcomes;
};

// ---- set-up -------------------------------------------------------------------------------------

TEST_F(GameManager1Test, SetUpShowsTheSelectedLevelAndPutsTheBusAtItsStartPointByLocalValues) {
    load();
    ASSERT_TRUE(GameManager1::Instance.alive());
    EXPECT_EQ(gm().levelno, 1);
    EXPECT_EQ(gm().Busno, 1);
    EXPECT_TRUE(shown("Env"));
    EXPECT_FALSE(shown("Levels/Level0"));
    EXPECT_TRUE(shown("Levels/Level1"));
    EXPECT_FALSE(shown("Pars/Par1")) << "the celebration waits for the finish";
    EXPECT_TRUE(gm().StartingPoint == &at("Levels/Level1/Start"));
    EXPECT_TRUE(gm().ActiveBus == &at("World/Bus"));
    EXPECT_TRUE(shown("World/Bus"));
    const rt::Transform& start = at("Levels/Level1/Start").transform();
    const rt::Transform& b = at("World/Bus").transform();
    // The local values match while the world positions, checked below, are more than 50 apart.
    // Together these checks fail if the set-up copies world values instead of local ones.
    EXPECT_LT(rt::Vec3::distance(b.localPosition(), start.localPosition()), 0.01f) << "one frame of physics since";
    EXPECT_LT(rt::Quat::angle(b.localRotation(), start.localRotation()), 0.01f);
    EXPECT_GT(rt::Vec3::distance(b.position(), start.position()), 50.0f);
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 1.0);
}

TEST_F(GameManager1Test, SkyIsOneOfTheFirstThreeAndFloorAnyOfTheFloorsAndTheSeedDecides) {
    std::set<std::string> skies, floors;
    // The seeds are fixed, so the result repeats from run to run. If the draws are even, one given
    // choice out of three is missed by all 40 with a chance of about 1 in 11 million.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        load(seed);
        auto* sky = dynamic_cast<rt::Material*>(rt.activeScene().skyMaterial());
        ASSERT_NE(sky, nullptr);
        skies.insert(sky->name());
        floors.insert(materialOf("Env/Floor"));
    }
    // Comparing whole sets checks both directions: each of the three must turn up, and a sky
    // outside them fails the test.
    EXPECT_EQ(skies, (std::set<std::string>{"Sky0", "Sky1", "Sky2"}));
    EXPECT_EQ(floors, (std::set<std::string>{"Floor0", "Floor1", "Floor2"}));
}

struct PaintCase {
    int carnum;
    // Six names, the first material expected on each part. The test loop counts to six as well, so
    // a new part needs both changed.
    std::vector<std::string> parts; // in kHurdleBusParts order
};

// Joins the plain fixture with a parameter, so the table tests share its loading and lookup
// helpers.
class GameManager1Paint : public GameManager1Test, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(GameManager1Paint, TheGarageBusPicksTheMaterialListsOfItsVariant) {
    // Replaces the bus chosen in SetUp, and must come before the load to have an effect.
    Selection::Of(rt).Carnum = GetParam().carnum;
    load();
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(materialOf(std::string("World/Bus/") + kHurdleBusParts[i]), GetParam().parts[i]) << kHurdleBusParts[i];
    EXPECT_TRUE(shown("Levels/Level1")) << "the rest of the set-up runs whatever the paint";
}

// Cars 0 to 2 pick the first, second and third list of each part, and D02 and D022 share one list.
// Cars 3 and -1 lie outside the variants on either side and leave the scene's own materials on.
INSTANTIATE_TEST_SUITE_P(
    Table, GameManager1Paint,
    ::testing::Values(PaintCase{0, {"BusBody1", "BusD1", "BusUPTires1", "D021", "D021", "pintudepan1"}},
                      PaintCase{1, {"BusBody2", "BusD2", "BusUPTires2", "D0221", "D0221", "pintudepan2"}},
                      PaintCase{2, {"BusBody3", "BusD3", "BusUPTires3", "D023", "D023", "pintudepan3"}},
                      PaintCase{3, {"SceneBusBody", "SceneBusD", "SceneBusUPTires", "SceneD02", "SceneD022",
                                    "Scenepintudepan"}},
                      PaintCase{-1, {"SceneBusBody", "SceneBusD", "SceneBusUPTires", "SceneD02", "SceneD022",
                                     "Scenepintudepan"}}));

struct MusicCase {
    int level;
    // Name of the clip on the source after set-up, which is the scene's own clip when no track was
    // chosen.
    const char* clip;
    bool playing;
};

class GameManager1Music : public GameManager1Test, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(GameManager1Music, LevelsUpToTenCycleThroughFourTracks) {
    Selection::Of(rt).Level_num1 = GetParam().level;
    load();
    EXPECT_EQ(gm().MainSound->clip->name(), GetParam().clip);
    EXPECT_EQ(gm().MainSound->isPlaying(), GetParam().playing);
}

// The track is the level modulo 4: level 9 gives Track1 and level 10 gives Track2. Level 11 is
// past the range, so the source keeps the clip it had in the scene and stays silent.
INSTANTIATE_TEST_SUITE_P(Table, GameManager1Music,
                         ::testing::Values(MusicCase{0, "Track0", true}, MusicCase{3, "Track3", true},
                                           MusicCase{4, "Track0", true}, MusicCase{9, "Track1", true},
                                           MusicCase{10, "Track2", true}, MusicCase{11, "SceneTrack", false}));

// ---- the engine start ---------------------------------------------------------------------------

TEST_F(GameManager1Test, TheEngineStartsOneAndAHalfRealSecondsInEvenWhilePaused) {
    load();
    press("Pause");
    // About 84 frames, which ends just before the 1.5 s mark. The next wait brings the total to
    // about 1.6 s. The margin of 0.1 s, or 6 frames, on either side absorbs the frame run by
    // load() and any lost to rounding.
    step(int(1.4 / kDt));
    EXPECT_FALSE(bus().engineRunning());
    step(int(0.2 / kDt));
    EXPECT_TRUE(bus().engineRunning());
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 0.0) << "the game stays paused";
    EXPECT_TRUE(shown("UI/Paused"));
}

TEST_F(GameManager1Test, AnEngineThePlayerStartedFirstIsNotSwitchedOffByTheStart) {
    load();
    // Starts the engine by hand before the timed start is due. The wait of 2 s runs past the 1.5 s
    // mark, so a timed start that toggled the engine would leave it off.
    bus().startEngine();
    step(int(2.0 / kDt));
    EXPECT_TRUE(bus().engineRunning());
}

// ---- buttons ------------------------------------------------------------------------------------

TEST_F(GameManager1Test, PauseAndResumeShowThePanelAndSetTheTimeScale) {
    load();
    press("Pause");
    EXPECT_TRUE(shown("UI/Paused"));
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 0.0);
    press("Resume");
    EXPECT_FALSE(shown("UI/Paused"));
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 1.0);
}

TEST_F(GameManager1Test, NextWritesTheModeTwoFlagAndLoadsTheFrontEnd) {
    load();
    press("Next");
    // The flag is written during the press itself, while the scene change is only looked for after
    // a frame.
    EXPECT_EQ(rt.store().read("isNext1"), 1);
    EXPECT_FALSE(rt.store().exists("isNext"));
    step();
    EXPECT_EQ(rt.activeSceneName(), "Menu");
}

TEST_F(GameManager1Test, RestartReloadsTheLevelAndMenuLoadsBuildIndexZero) {
    load();
    press("Restart");
    // The reload takes effect in the frames after the press, so the level is checked only once
    // they have run.
    step(2);
    EXPECT_EQ(rt.activeSceneName(), "SampleScene1");
    EXPECT_TRUE(shown("Levels/Level1"));
    press("Menu");
    step();
    // Index 0 is "Menu" because load() adds it to the scene list first.
    EXPECT_EQ(rt.activeScene().buildIndex(), 0);
    // Going to the menu leaves no flag behind, which sets it apart from "Next".
    EXPECT_FALSE(rt.store().exists("isNext1"));
}

TEST_F(GameManager1Test, ButtonNamesAreCaseSensitiveAndUnknownOnesDoNothing) {
    load();
    // Covers wrong case, an unknown word, a trailing space and the empty string. None of them may
    // pause, save or change scene.
    for (const char* name : {"pause", "NEXT", "restart", "Skip", "Resume ", ""}) press(name);
    step();
    EXPECT_EQ(rt.activeSceneName(), "SampleScene1");
    EXPECT_FALSE(shown("UI/Paused"));
    EXPECT_FALSE(rt.store().exists("isNext1"));
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 1.0);
}

// ---- the end states -----------------------------------------------------------------------------

struct EndCase {
    // A string instead of a flag, so one row can repeat calls or mix their order.
    const char* calls; // C = LevelComp, F = LevelFailed, in order
    int unlockedBefore;
    int unlockedAfter;
    // The amount paid on top of the 100 the test puts in the store.
    int cash;
    bool completePanel, failedPanel, musicPaused;
    // Results traced during the row, in order. A second end call adds none, so each row expects
    // one entry.
    std::vector<std::string> outcomes;
};

class GameManager1EndStates : public GameManager1Test, public ::testing::WithParamInterface<EndCase> {};

// With level 1 selected, a completion raises the unlock count only when it equals 1: 1 becomes 2,
// while 3 and 0 stay. The first call decides the panel, the pay and the outcome. In "FC" the later
// completion still unlocks level 2 but pays nothing, and in "CF" the later failure only pauses the
// music.
TEST_P(GameManager1EndStates, AFailureIsFinalAndACompletionPaysOnce) {
    const EndCase& c = GetParam();
    load();
    // Written after the load, so the starting values hold whatever the set-up does with the store.
    rt.store().write("LevelsUnlocked1", c.unlockedBefore);
    rt.store().write("Cash", 100);
    // The calls follow each other with no frame between them, so the second meets the state
    // exactly as the first left it.
    for (const char* p = c.calls; *p; ++p) *p == 'C' ? gm().LevelComp() : gm().LevelFailed();

    EXPECT_EQ(rt.store().read("LevelsUnlocked1"), c.unlockedAfter);
    EXPECT_EQ(rt.store().read("Cash"), 100 + c.cash);
    EXPECT_FALSE(rt.store().exists("LevelsUnlocked")) << "the route mode's progress is not touched";
    EXPECT_EQ(shown("UI/Complete"), c.completePanel);
    EXPECT_EQ(shown("UI/Failed"), c.failedPanel);
    EXPECT_EQ(gm().isComp, c.completePanel);
    EXPECT_EQ(gm().isFail, c.failedPanel);
    EXPECT_EQ(gm().MainSound->isPaused(), c.musicPaused);
    EXPECT_EQ(outcomes, c.outcomes);
    // Neither ending stops the game clock, unlike a pause, which sets the scale to 0.
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 1.0);
}

// The selected level is 1 throughout.
INSTANTIATE_TEST_SUITE_P(
    Table, GameManager1EndStates,
    ::testing::Values(EndCase{"C", 1, 2, 2500, true, false, false, {"completed"}},
                      EndCase{"CC", 1, 2, 2500, true, false, false, {"completed"}}, // two finish sequences
                      EndCase{"C", 3, 3, 2500, true, false, false, {"completed"}},  // a replay
                      EndCase{"C", 0, 0, 2500, true, false, false, {"completed"}},  // a level not open yet
                      EndCase{"FC", 1, 2, 0, false, true, true, {"failed"}},
                      EndCase{"CF", 1, 2, 2500, true, false, true, {"completed"}},
                      EndCase{"FF", 1, 1, 0, false, true, true, {"failed"}}));

} // namespace
