// The level buttons, the level start's real-time moments, and the two loading screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestScene.h"
#include "ads/ADManager.h"
#include "frontend/LevelUnlock.h"
#include "frontend/LevelUnlock1.h"
#include "frontend/LevelUnlock2.h"
#include "frontend/Load.h"
#include "frontend/Load1.h"
#include "platform/adnetworks/AdDisplay.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/Store.h"
#include "platform/ui/Button.h"
#include "progress/Selection.h"

namespace {

// Adds level buttons and a simulated ad facade to the menu scene. Tests advance time in steps that
// end just before and just after a moment, which pins when it happens.
class LevelStartTest : public ::testing::Test, public MenuTestScene {
protected:
    // Ten buttons of one mode under a level panel, named by their level.
    template <class Gate> std::vector<rt::Button*> levelButtons(rt::SceneObject& panel) {
        // The button is added before its gate, so it is already on the object when the gate first
        // runs. The position in the returned list equals the level number in the object's name.
        std::vector<rt::Button*> out;
        for (int n = 0; n < 10; ++n) {
            rt::SceneObject& b = panel.addChild(std::to_string(n));
            out.push_back(&b.addComponent<rt::Button>());
            b.addComponent<Gate>();
        }
        return out;
    }
    static std::vector<bool> open(const std::vector<rt::Button*>& buttons) {
        std::vector<bool> out;
        for (auto* b : buttons) out.push_back(b->interactable);
        return out;
    }
    // A facade whose simulated networks have started and loaded their ads.
    void adFacade() {
        // The simulated networks need well under a second to start and load, so the 8 seconds
        // waited at the end leave ads ready before a test begins. The settings go in before the
        // facade is created.
        rt::AdNetworkSettings s;
        s.initLatency = 0.25;
        s.loadLatency = 0.5;
        s.fullScreenDuration = 1.0;
        rt.system<rt::AdNetworks>().configure(s, s);
        rt.loadSceneNow("Start");
        ADManager& ads = rt.createObject("ADManager").addComponent<ADManager>();
        ads.gameID = "game";
        ads.bannerPlacement = "banner";
        ads.interstitialPlacement = "video";
        ads.rewardedVideoPlacement = "rewardedVideo";
        seconds(8);
    }
    rt::AdDisplay& display() { return rt.system<rt::AdDisplay>(); }
};

TEST_F(LevelStartTest, LevelButtonsAreOpenUpToTheirModesUnlockKey) {
    // The key holds the highest open level, counted from 0, so 3 opens four buttons, 0 to 3.
    // LevelsUnlocked is left out on purpose: menu start fills in 0, which opens level 0 alone.
    rt.store().write("LevelsUnlocked1", 3);
    rt.store().write("LevelsUnlocked2", 12); // past the last level: all open
    MenuManager& m = start();
    auto one = levelButtons<LevelUnlock>(*m.LevelPanel);
    auto two = levelButtons<LevelUnlock1>(*m.LevelPanel1);
    auto three = levelButtons<LevelUnlock2>(*m.LevelPanel2);
    // The level panels are hidden after menu start, so they are shown and given one frame for the
    // gates to set their buttons.
    for (auto* p : {&m.LevelPanel, &m.LevelPanel1, &m.LevelPanel2}) (*p)->setActive(true);
    rt.frame(kDt);
    const std::vector<bool> onlyFirst = {true, false, false, false, false, false, false, false, false, false};
    const std::vector<bool> upToThree = {true, true, true, true, false, false, false, false, false, false};
    EXPECT_EQ(open(one), onlyFirst);
    EXPECT_EQ(open(two), upToThree);
    EXPECT_EQ(open(three), std::vector<bool>(10, true));
    EXPECT_EQ(m.LevelPanel1->findChild("3")->getComponent<LevelUnlock1>()->levelnum, 3);
    EXPECT_EQ(m.LevelPanel1->findChild("3")->getComponent<LevelUnlock1>()->nam, "3");
}

TEST_F(LevelStartTest, AButtonNotNamedByANumberStaysLocked) {
    MenuManager& m = start();
    // The unlock key is 0 here, so a name wrongly read as 0 or compared as -1 would open its
    // button. The last name is a number too large for a 32-bit int and must stay locked too.
    for (const char* name : {"Level0", "", "-1", "99999999999"}) {
        rt::SceneObject& b = m.LevelPanel->addChild(name);
        auto& button = b.addComponent<rt::Button>();
        b.addComponent<LevelUnlock>();
        m.LevelPanel->setActive(true);
        rt.frame(kDt);
        EXPECT_FALSE(button.interactable) << '"' << name << '"';
        m.LevelPanel->setActive(false);
    }
}

// A refused start changes nothing; an accepted one shows the loading panel and runs, in real
// time whatever the time scale, the interstitial at 2 s, the banners' end at 5 s and the load
// of the mode's scene at 6 s.
TEST_F(LevelStartTest, ALevelStartRunsItsRealTimeMomentsThenLoadsTheModesScene) {
    // Member pointers let one body drive all three modes, each with its own start method, unlock
    // key, selection field and scene.
    struct Case {
        void (MenuManager::*level)(int);
        const char* unlockKey;
        int Selection::*selection;
        const char* scene;
    };
    const std::vector<Case> cases = {{&MenuManager::Level, "LevelsUnlocked", &Selection::Level_num, "GamePlay"},
                                     {&MenuManager::Level1, "LevelsUnlocked1", &Selection::Level_num1, "SampleScene1"},
                                     {&MenuManager::Level2, "LevelsUnlocked2", &Selection::Level_num2, "SampleScene2"}};
    adFacade();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        rt.store().write(c.unlockKey, 3);
        // This reference is held across the menu start and the later scene load, so the Selection
        // object has to stay in place through both.
        int& selected = Selection::Of(rt).*c.selection;
        selected = 0;
        MenuManager& m = start();
        // Written after the menu has started, with a value that neither press would store, so a
        // refused start that touched the key would show.
        rt.store().write("Levels_no", 9);
        seconds(0.5);
        ASSERT_EQ(display().banners().size(), 2u) << "the menu's corner banners";

        auto level = c.level;
        // Level 4 is one above the unlocked 3 and must be refused without a trace.
        click([level](MenuManager& mm) { (mm.*level)(4); });
        EXPECT_EQ(selected, 0);
        EXPECT_EQ(rt.store().read("Levels_no"), 9);
        EXPECT_FALSE(m.Loading->activeSelf());
        EXPECT_FALSE(m.LevelStarting());

        click([level](MenuManager& mm) { (mm.*level)(3); });
        // Level 2 is unlocked, so the start already under way is the sole reason to refuse it.
        click([level](MenuManager& mm) { (mm.*level)(2); }); // a second press while loading
        EXPECT_EQ(selected, 3);
        EXPECT_EQ(rt.store().read("Levels_no"), 3);
        EXPECT_TRUE(m.Loading->activeSelf());
        rt.setTimeScale(0); // real-time waits run out all the same

        // The steps add up to 1.9, 2.1, 4.9, 5.1, 5.9 and 6.1 s after the press, so each moment is
        // checked 0.1 s before and after it is due. A change to one step shifts all the later
        // checks.
        seconds(1.9);
        EXPECT_FALSE(display().interstitial().shown);
        seconds(0.2);
        EXPECT_TRUE(display().interstitial().shown) << "the interstitial 2 s after the press";
        display().closeInterstitial();
        seconds(2.8);
        EXPECT_EQ(display().banners().size(), 2u);
        seconds(0.2);
        EXPECT_EQ(display().banners().size(), 0u) << "the banners go 5 s after the press";
        seconds(0.8);
        EXPECT_EQ(rt.activeSceneName(), "Menu");
        seconds(0.2);
        EXPECT_EQ(rt.activeSceneName(), c.scene) << "the scene loads 6 s after the press";
        EXPECT_EQ(selected, 3) << "the second press changed nothing";
        // Longer than the whole 6 s sequence, so a second sequence begun by the extra press would
        // have run out within it.
        seconds(8);
        EXPECT_EQ(rt.activeSceneName(), c.scene) << "and loads once";
        EXPECT_FALSE(display().interstitial().shown) << "one interstitial";
    }
}

TEST_F(LevelStartTest, BackIsIgnoredOnceALevelIsStarting) {
    MenuManager& m = start();
    // Sets up the level panel by hand instead of walking through the garage. Back would normally
    // swap this panel for the mode panel, so both are checked afterwards.
    m.MainCanvas->setActive(false);
    m.LevelPanel->setActive(true);
    click([](MenuManager& mm) { mm.Level(0); });
    click([](MenuManager& mm) { mm.MainMenuFunc("Back"); });
    EXPECT_TRUE(m.LevelPanel->activeSelf());
    EXPECT_FALSE(m.ModePanal->activeSelf());
}

TEST_F(LevelStartTest, TheMenuAsksForItsBannersAFifthOfASecondAfterItStarts) {
    adFacade();
    start();
    // The checks fall at 0.1 s and 0.25 s, on either side of the 0.2 s moment.
    seconds(0.1);
    EXPECT_EQ(display().banners().size(), 0u);
    seconds(0.15);
    EXPECT_EQ(display().banners().size(), 2u);
}

TEST_F(LevelStartTest, TheMenuWithoutAFacadeShowsNoBannersAndGoesOn) {
    start();
    // Runs well past the 0.2 s moment, so the request for banners is reached with no facade
    // present.
    seconds(1);
    EXPECT_EQ(display().banners().size(), 0u);
}

// Each loading screen sets normal speed at once and loads its list position after its wait
// of game time, even when it is enabled while the game is paused.
TEST_F(LevelStartTest, LoadingScreensWaitTheirGameTimeThenLoadTheirPosition) {
    struct Case {
        bool first;
        double wait;
        const char* loads;
    };
    for (const Case& c : {Case{true, 2, "Loading"}, Case{false, 3, "Menu"}}) {
        SCOPED_TRACE(c.loads);
        rt.loadSceneNow("GamePlay");
        rt.setTimeScale(0);
        rt::SceneObject& screen = rt.createObject("Screen");
        // The component is added to an inactive object and a frame passes, so its wait can begin
        // only when the screen is enabled below, with the time scale still at 0.
        screen.setActive(false);
        if (c.first) screen.addComponent<Load>();
        else screen.addComponent<Load1>();
        rt.frame(kDt);
        screen.setActive(true);
        // Checked before another frame runs, so enabling the screen must itself restore the speed.
        // At scale 0 the wait in game time would never end.
        EXPECT_DOUBLE_EQ(rt.time().timeScale(), 1.0);
        seconds(c.wait - 0.05);
        EXPECT_EQ(rt.activeSceneName(), "GamePlay");
        seconds(0.1);
        EXPECT_EQ(rt.activeSceneName(), c.loads);
    }
}

} // namespace
