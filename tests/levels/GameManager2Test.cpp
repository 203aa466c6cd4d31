// The coin course's level controller on the small scene of CoinCourseScene.h.
//
//   set-up        selection, sky, paint variants (a table), the start point
//   count-down    pictures, sound, engine, release and music at their real-time moments
//   end states    cash and unlock, failure and completion in either order
//   continues     for 50 coins (and the notice below), free, at the respawn point
//   buttons       names, "Next" and its key
#include <gtest/gtest.h>

#include <string>

#include "levels/CoinCourseScene.h"
#include "platform/core/Quat.h"

using coincourse::World;

namespace {

// Reads the first material slot, which is where the paint variants differ; a renderer without
// materials makes at(0) throw.
std::string firstMaterial(rt::SceneObject& part) {
    return part.getComponent<rt::Renderer>()->materials().at(0)->name();
}

} // namespace

TEST(GameManager2SetUp, ShowsTheLevelAndPutsTheBusAtItsStartPointByLocalValues) {
    // The arguments are the level and the paint variant; tests further down add the number of
    // coins as a third. The scene has already been set up when the constructor returns.
    World w(2, 1);
    GameManager2& gm = w.gm();
    EXPECT_EQ(gm.levelno, 2);
    EXPECT_EQ(gm.Busno, 1);
    // Walks through all levels, so a second level left visible fails as surely as the selected one
    // missing.
    for (int i = 0; i < coincourse::kLevels; ++i) EXPECT_EQ(w.shown("Levels/Level" + std::to_string(i)), i == 2) << i;
    rt::SceneObject& start = w.at("Levels/Level2/Start");
    EXPECT_TRUE(gm.StartingPoint == &start);
    // Check is the static respawn point. It begins as the start point, which is what lets a
    // continue work before any checkpoint has been reached.
    EXPECT_TRUE(GameManager2::Check == &start);
    EXPECT_TRUE(gm.ActiveBus == gm.Bus);
    rt::SceneObject& bus = w.at("World/Bus");
    EXPECT_TRUE(bus.activeSelf());
    // Exact equality holds here because the body is kinematic during the count-down, so physics
    // has not moved the bus since it was placed.
    EXPECT_EQ(bus.transform().localPosition(), start.transform().localPosition());
    EXPECT_LT(rt::Quat::angle(bus.transform().localRotation(), start.transform().localRotation()), 0.01f);
    EXPECT_DOUBLE_EQ(w.scale(), 1.0);
    // The count-down holds the bus and shows nothing yet.
    EXPECT_TRUE(w.body().isKinematic());
    EXPECT_FALSE(w.shown("UI/CountDown"));
}

TEST(GameManager2SetUp, TheSkyIsOneOfTheFirstThreeAndEverySeedGivesAValidOne) {
    bool seen[3] = {};
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        World w;
        // The World has already loaded a level by now, so the seed is set and the scene loaded a
        // second time to make the draw depend on it.
        w.rt.random().reseed(seed);
        w.rt.loadSceneNow("SampleScene2");
        w.step();
        const rt::Asset* sky = w.rt.activeScene().skyMaterial();
        ASSERT_NE(sky, nullptr);
        // Also guards the array below: "Sky3" would give index 3, one past the end of seen.
        ASSERT_NE(sky->name(), "Sky3") << "only the first three skies are drawn";
        // The last character of the name serves as the index, so "Sky2" marks seen[2].
        seen[sky->name().back() - '0'] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

struct PaintCase {
    // 0 to 2 are painted variants. For other values the texts below stay empty and are not
    // compared.
    int busno;
    const char* body; // first material of BusBody; D02 and D022 share theirs
    const char* d02;
    const char* wing;
};

class GameManager2Paint : public ::testing::TestWithParam<PaintCase> {};

// Each row builds its own World, because the paint is applied while the level sets itself up.
TEST_P(GameManager2Paint, ReplacesThePartsListsAndTheWings) {
    const PaintCase& p = GetParam();
    World w(0, p.busno);
    GameManager2& gm = w.gm();
    if (p.busno < 0 || p.busno > 2) {
        // Any other variant leaves every part as the scene painted it.
        for (const char* part : {"BusBody", "BusD", "BusUPTires", "D02", "D022", "pintudepan", "LW", "RW"})
            EXPECT_EQ(firstMaterial(w.at(std::string("World/Bus/") + part)), std::string("Scene") + part);
        // Leaves before the comparisons below, which would otherwise hold the scene's names
        // against the empty texts of these rows.
        return;
    }
    EXPECT_EQ(firstMaterial(*gm.BusBody), p.body);
    EXPECT_EQ(firstMaterial(*gm.D02), p.d02);
    EXPECT_EQ(firstMaterial(*gm.D022), p.d02);
    EXPECT_EQ(firstMaterial(*gm.LW), p.wing);
    EXPECT_EQ(firstMaterial(*gm.RW), p.wing);
    // A whole list replaces the part's list; a wing keeps its other slots.
    EXPECT_EQ(gm.BusUPTires->getComponent<rt::Renderer>()->materials().size(), 2u);
    EXPECT_EQ(gm.LW->getComponent<rt::Renderer>()->materials().at(1)->name(), "SecondLW");
}

INSTANTIATE_TEST_SUITE_P(Variants, GameManager2Paint,
                         ::testing::Values(PaintCase{0, "BusBody1a", "D021a", "Wing0"},
                                           PaintCase{1, "BusBody2a", "D0221a", "Wing1"},
                                           PaintCase{2, "BusBody3a", "D023a", "Wing2"},
                                           PaintCase{3, "", "", ""},
                                           PaintCase{-1, "", "", ""}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so the minus sign of -1 has to be spelled out.
                             int b = info.param.busno;
                             return b < 0 ? std::string("VariantMinus1") : "Variant" + std::to_string(b);
                         });

// ---- count-down ---------------------------------------------------------------------------------

TEST(GameManager2CountDown, PicturesSoundEngineAndReleaseAtTheirRealTimeMoments) {
    // The expected course in real seconds: Three at 3, Two at 4, One at 5, Go and the engine at 6,
    // release and music at 7. Checks sit 0.05 s to either side of a moment, so they do not depend
    // on the exact frame it falls in.
    World w(0);
    GameManager2& gm = w.gm();
    rt::VehicleController& vehicle = *w.at("World/Bus").getComponent<rt::VehicleController>();
    // Pausing does not stretch the count-down: every wait is in real time.
    w.runToReal(1);
    // Paused well before the first picture and not resumed in this test, so the whole sequence
    // below runs at time scale 0.
    gm.GameMangerUIFunc("Pause");

    w.runToReal(2.95);
    EXPECT_FALSE(w.shown("UI/CountDown"));
    EXPECT_FALSE(w.music().isPlaying());
    w.runToReal(3.05);
    EXPECT_TRUE(w.shown("UI/CountDown"));
    EXPECT_TRUE(gm.CountDown->picture == gm.Three);
    // The music source plays the counting sound first, once and without looping. At the release
    // the same source gets the level's track, which loops.
    EXPECT_TRUE(w.music().isPlaying());
    EXPECT_EQ(w.music().clip->name(), "Count");
    EXPECT_FALSE(w.music().loop);
    w.runToReal(4.05);
    EXPECT_TRUE(gm.CountDown->picture == gm.Two);
    w.runToReal(5.05);
    EXPECT_TRUE(gm.CountDown->picture == gm.One);
    // Starting the engine takes a while, so both states are looked at: neither may hold before Go,
    // and either will do just after it.
    EXPECT_FALSE(vehicle.engineRunning() || vehicle.engineStarting());
    w.runToReal(6.05);
    EXPECT_TRUE(gm.CountDown->picture == gm.Go);
    EXPECT_TRUE(vehicle.engineRunning() || vehicle.engineStarting()) << "the Go picture starts the engine";
    // The engine comes on a second before the bus is let go, so the body must still be held here
    // and at 6.95 s.
    EXPECT_TRUE(w.body().isKinematic());

    w.runToReal(6.95);
    EXPECT_TRUE(w.body().isKinematic());
    EXPECT_EQ(w.music().clip->name(), "Count");
    w.runToReal(7.05);
    EXPECT_FALSE(w.shown("UI/CountDown"));
    EXPECT_FALSE(w.body().isKinematic());
    EXPECT_EQ(w.music().clip->name(), "Track0");
    EXPECT_TRUE(w.music().isPlaying());
    EXPECT_TRUE(w.music().loop);
    EXPECT_DOUBLE_EQ(w.scale(), 0.0) << "released, still paused until Resume";
}

TEST(GameManager2CountDown, AnEngineSwitchedOnDuringTheCountDownStaysOnAtGo) {
    World w(0);
    rt::VehicleController& vehicle = *w.at("World/Bus").getComponent<rt::VehicleController>();
    // Between Two and One, two seconds before the sequence reaches its own engine start.
    w.runToReal(4);
    vehicle.startEngine(); // the player presses E early
    w.runToReal(6.05);
    EXPECT_TRUE(vehicle.engineRunning() || vehicle.engineStarting());
    // By now the engine has had time to finish starting, so only the running state is accepted. A
    // toggle at Go would have left it off.
    w.runToReal(8);
    EXPECT_TRUE(vehicle.engineRunning());
}

TEST(GameManager2CountDown, TheLevelChoosesTheTrack) {
    // Level -> track after the count-down; "" for none (the eleventh level has no music).
    const char* tracks[coincourse::kLevels] = {"Track0", "Track1", "Track2", "Track3", "Track0", "Track1",
                                               "Track2", "Track3", "Track0", "Track1", ""};
    for (int level = 0; level < coincourse::kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // A fresh World per level, since the track is chosen for the level the scene was set up
        // with.
        World w(level);
        w.runToReal(7.05);
        // Tests the first character, which is the terminating zero for the empty text.
        if (*tracks[level]) {
            EXPECT_TRUE(w.music().isPlaying());
            EXPECT_EQ(w.music().clip->name(), tracks[level]);
        } else {
            EXPECT_FALSE(w.music().isPlaying());
            EXPECT_EQ(w.music().clip->name(), "Count") << "stopped, nothing new put in";
        }
    }
}

// ---- end states ---------------------------------------------------------------------------------

TEST(GameManager2End, CompletionPaysTwiceTheCoinsOnceAndOpensTheNextLevel) {
    // Level 3 with 30 coins: the payment is 2 * 30 = 60, which takes the cash from 100 to 160.
    // Level 3 is also the highest open one, so level 4 opens.
    World w(3, 0, 30);
    w.rt.store().write("LevelsUnlocked2", 3);
    w.rt.store().write("Cash", 100);
    w.gm().LevelComp();
    EXPECT_EQ(w.rt.store().read("Cash"), 160);
    EXPECT_EQ(w.rt.store().read("LevelsUnlocked2"), 4);
    EXPECT_EQ(CheckPointManager2::coins, 30) << "paying does not spend the coins";
    EXPECT_TRUE(w.shown("UI/Complete"));
    EXPECT_TRUE(w.gm().isComp);

    // The finish entered a second time: the panel again, no second payment; the unlock rule
    // runs again (the level is no longer the highest open one, so nothing opens).
    w.gm().LevelComp();
    EXPECT_EQ(w.rt.store().read("Cash"), 160);
    EXPECT_EQ(w.rt.store().read("LevelsUnlocked2"), 4);

    w.gm().LevelFailed();
    EXPECT_FALSE(w.shown("UI/Failed")) << "a failure after the completion is ignored";
    EXPECT_FALSE(w.gm().isFail);
}

TEST(GameManager2End, CompletionAfterAFailurePaysNothingButStillOpensTheNextLevel) {
    World w(3, 0, 30);
    w.rt.store().write("LevelsUnlocked2", 3);
    w.gm().LevelFailed();
    EXPECT_TRUE(w.shown("UI/Failed"));
    EXPECT_TRUE(w.gm().isFail);
    // The unlock does not ask how the level ended, unlike the payment and the panel, which the
    // earlier failure blocks.
    w.gm().LevelComp();
    EXPECT_EQ(w.rt.store().read("Cash"), 0);
    EXPECT_EQ(w.rt.store().read("LevelsUnlocked2"), 4);
    EXPECT_FALSE(w.shown("UI/Complete"));
}

TEST(GameManager2End, ReplayingALowerLevelOpensNothing) {
    // Level 1 lies below the highest open level 3, so nothing opens, but a replay is still paid: 2
    // * 30 = 60.
    World w(1, 0, 30);
    w.rt.store().write("LevelsUnlocked2", 3);
    w.gm().LevelComp();
    EXPECT_EQ(w.rt.store().read("LevelsUnlocked2"), 3);
    EXPECT_EQ(w.rt.store().read("Cash"), 60);
}

// ---- continues ----------------------------------------------------------------------------------

class GameManager2Continue : public ::testing::Test {
protected:
    // Failed in slow motion after the second checkpoint, far from it.
    void failAfterCheckpoint(World& w) {
        // Just past the release at 7 s, so the bus is free and the count-down can no longer
        // interfere.
        w.runToReal(7.1);
        // Entering the checkpoint makes it the respawn point in place of the start.
        w.enter(w.levelObject("CP1"));
        // Moves the bus far off, so a continue that fails to bring it back cannot pass by chance.
        w.at("World/Bus").transform().setLocalPosition({40, -3, 400});
        // A speed other than 1 tells the two continues apart: the paid one returns to 1, the video
        // one leaves 0.2.
        w.rt.setTimeScale(0.2);
        w.gm().LevelFailed();
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(w.gm().isFail);
    }
    // Shared result of both continues. Call it straight after the continue, before a frame runs,
    // because the body is free again and gravity would soon exceed the tight tolerance.
    void expectAtCheckpoint(World& w) {
        rt::SceneObject& cp = w.levelObject("CP1");
        const rt::Transform& bus = w.at("World/Bus").transform();
        rt::Vec3 want = cp.transform().localPosition();
        // The bus is put back 0.2 above the point, not exactly on it.
        want.y += 0.2f;
        EXPECT_LT(rt::Vec3::distance(bus.localPosition(), want), 1e-4f);
        EXPECT_LT(rt::Quat::angle(bus.localRotation(), cp.transform().localRotation()), 0.01f);
        EXPECT_FALSE(w.body().isKinematic());
        EXPECT_FALSE(w.gm().isFail);
        EXPECT_FALSE(w.gm().isComp);
        EXPECT_FALSE(w.shown("UI/Failed"));
    }
};

TEST_F(GameManager2Continue, FiftyCoinsBuyAContinueAtTheLastCheckpointAtNormalSpeed) {
    // Exactly the price, so this is the lowest balance that must succeed; it ends at 0.
    World w(0, 0, 50);
    failAfterCheckpoint(w);
    w.gm().Coinsss();
    expectAtCheckpoint(w);
    EXPECT_EQ(CheckPointManager2::coins, 0);
    EXPECT_EQ(w.label(), "0");
    EXPECT_DOUBLE_EQ(w.scale(), 1.0);
    EXPECT_FALSE(w.shown("UI/NoCash"));
}

TEST_F(GameManager2Continue, BelowFiftyCoinsTheNoticeShowsForASecondOfGameTimeAndNothingElseChanges) {
    // One coin short of the price, the other side of the same limit.
    World w(0, 0, 49);
    failAfterCheckpoint(w);
    w.gm().Coinsss();
    EXPECT_TRUE(w.shown("UI/NoCash"));
    EXPECT_EQ(CheckPointManager2::coins, 49);
    EXPECT_TRUE(w.gm().isFail);
    EXPECT_TRUE(w.shown("UI/Failed"));
    EXPECT_DOUBLE_EQ(w.scale(), 0.2);
    // Counts scaled time: at speed 0.2, one second of game time takes about five real seconds. The
    // tolerance is one and a half frames, scaled in the same way.
    double shownFor = w.gameTimeUntil([&] { return !w.shown("UI/NoCash"); });
    EXPECT_NEAR(shownFor, 1.0, 1.5 * World::kDt * 0.2);
    EXPECT_LT(rt::Vec3::distance(w.at("World/Bus").transform().localPosition(), {40, -3, 400}), 0.1f);
}

TEST_F(GameManager2Continue, TheVideoContinueIsFreeAndKeepsTheSlowMotion) {
    // Ten coins could not pay for a continue, so success here shows that the video path does not
    // look at the balance.
    World w(0, 0, 10);
    failAfterCheckpoint(w);
    w.gm().VideoRD();
    expectAtCheckpoint(w);
    EXPECT_EQ(CheckPointManager2::coins, 10);
    // No coin was spent or collected, so the label was not rewritten and still has the scene's own
    // text.
    EXPECT_EQ(w.label(), "coins");
    EXPECT_DOUBLE_EQ(w.scale(), 0.2);
}

TEST_F(GameManager2Continue, WithoutACheckpointTheBusGoesBackAboveTheStartAndComesBackAtRest) {
    World w(4, 0, 0);
    w.runToReal(7.1);
    // Gives the bus a speed to lose; without it the check for rest below would prove little.
    w.body().setVelocity({0, -5, 12});
    w.gm().LevelFailed();
    w.gm().VideoRD();
    rt::SceneObject& start = w.levelObject("Start");
    rt::Vec3 want = start.transform().localPosition();
    want.y += 0.2f;
    EXPECT_LT(rt::Vec3::distance(w.at("World/Bus").transform().localPosition(), want), 1e-4f);
    EXPECT_LT(w.body().velocity().length(), 1e-3f);
    // A level can fail and be continued again and again; the video button grants the continue
    // even where no ad facade runs to show a video.
    w.gm().LevelFailed();
    EXPECT_TRUE(w.gm().isFail);
    w.gm().AskForVideo();
    EXPECT_FALSE(w.gm().isFail);
    EXPECT_FALSE(w.shown("UI/Failed"));
}

// ---- buttons ------------------------------------------------------------------------------------

TEST(GameManager2Buttons, PauseResumeNextRestartAndMenu) {
    World w(0);
    GameManager2& gm = w.gm();
    gm.GameMangerUIFunc("Pause");
    EXPECT_TRUE(w.shown("UI/Paused"));
    EXPECT_DOUBLE_EQ(w.scale(), 0.0);
    // Wrong case and a foreign name, tried while paused so that the panel would reveal an unwanted
    // resume.
    gm.GameMangerUIFunc("pause");
    gm.GameMangerUIFunc("Skip"); // the route mode's button: not one of this controller's
    EXPECT_TRUE(w.shown("UI/Paused"));
    gm.GameMangerUIFunc("Resume");
    EXPECT_FALSE(w.shown("UI/Paused"));
    EXPECT_DOUBLE_EQ(w.scale(), 1.0);

    gm.GameMangerUIFunc("Restart");
    w.step(2);
    EXPECT_EQ(w.rt.activeSceneName(), "SampleScene2");
    EXPECT_FALSE(w.shown("UI/Paused"));

    // Asks for the controller anew: the restart replaced the scene, so the reference gm taken
    // above belongs to the old one and must not be used.
    w.gm().GameMangerUIFunc("Next");
    EXPECT_EQ(w.rt.store().read("isNext2"), 1);
    // Each mode has its own key for "Next"; this one leaves the route mode's alone.
    EXPECT_EQ(w.rt.store().read("isNext"), 0);
    w.step();
    EXPECT_EQ(w.rt.activeSceneName(), "Menu");
}

TEST(GameManager2Buttons, MenuLoadsTheFirstSceneOfTheList) {
    World w(0);
    w.gm().GameMangerUIFunc("Menu");
    w.step();
    EXPECT_EQ(w.rt.activeSceneName(), "Menu");
}

TEST(GameManager2Coins, TheCounterSurvivesARestartAndTheLabelShowsTheScenesTextUntilTheFirstCoin) {
    World w(0, 0, 20);
    // A coin is worth 5: 20 becomes 25 here, and the second coin after the restart makes 30.
    w.enter(w.levelObject("Coin0"));
    EXPECT_EQ(CheckPointManager2::coins, 25);
    w.gm().GameMangerUIFunc("Restart");
    w.step(2);
    ASSERT_TRUE(GameManager2::Instance.alive()) << "the new scene's controller took the place";
    // The counter is static and outlives the scene, while the label is rebuilt with it. The two
    // disagree until the next coin writes the label.
    EXPECT_EQ(CheckPointManager2::coins, 25);
    EXPECT_EQ(w.label(), "coins");
    EXPECT_TRUE(w.levelObject("Coin0").activeSelf()) << "a restart brings the level's coins back";
    w.enter(w.levelObject("Coin1"));
    EXPECT_EQ(w.label(), "30");
}
