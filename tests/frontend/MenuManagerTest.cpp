// The front end's controller on a small front-end scene: menu start, the dispatcher and the
// walk back, the web pages, the garage (entry, browsing, glide, buying, selecting).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MenuTestScene.h"
#include "platform/core/Store.h"
#include "progress/Selection.h"

namespace {

// Drives the menu through the same calls its buttons make and reads the result back as short
// strings and indices, so a failed check shows the whole state of the screen.
class MenuManagerTest : public ::testing::Test, public MenuTestScene {
protected:
    rt::Store& store() { return rt.store(); }
    // The panels shown, by name, for a compact comparison.
    std::string shownPanels() {
        // Names come out in the fixed order of this list, not the order of opening, separated by
        // single spaces. Expected strings with two panels depend on that order.
        std::string out;
        for (auto* p : {&menu->MainCanvas, &menu->ModePanal, &menu->CarSelection, &menu->LevelPanel, &menu->LevelPanel1,
                        &menu->LevelPanel2, &menu->Loading, &menu->CashPanal})
            if ((*p)->activeSelf()) out += (out.empty() ? "" : " ") + (*p)->name();
        return out;
    }
    void press(const std::string& name) {
        click([name](MenuManager& m) { m.MainMenuFunc(name); });
    }
    // Returns the index of the bus on display, or -1 when none is. A second active bus is reported
    // as a failure here, so callers need not check that the others are hidden.
    int activeBus(const std::vector<rt::Ref<rt::SceneObject>>& list) {
        int found = -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) {
                EXPECT_EQ(found, -1) << "two buses on display";
                found = int(i);
            }
        return found;
    }
    // Browses one step and lets the camera arrive.
    void browse(const char* way) {
        click([way](MenuManager& m) { m.CarSelFun(way); });
        for (int i = 0; i < 600 && menu->Gliding(); ++i) rt.frame(kDt);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
        // failure recorded.
        ASSERT_FALSE(menu->Gliding());
    }
};

// ---- menu start -------------------------------------------------------------------------------

TEST_F(MenuManagerTest, AnEmptyStoreGetsItsDefaultsAndTheFirstBusOfEachListIsOwned) {
    // Starts from a stopped clock, so the check for scale 1 below proves that the menu start
    // itself restores normal speed.
    rt.setTimeScale(0);
    start();
    const std::map<std::string, int> expected = {
        {"LevelsUnlocked", 0}, {"LevelsUnlocked1", 0}, {"LevelsUnlocked2", 0}, {"CO", 0},
        {"Cash", 0},           {"CityBusIsUnLock", 1}, {"CoachIsUnLock", 0},   {"DoubleIsUnLock", 0},
        {"ArticIsUnLock", 0},  {"RacerIsUnLock", 1},   {"HoverIsUnLock", 0},   {"RocketIsUnLock", 0}};
    for (const auto& [key, value] : expected) {
        EXPECT_TRUE(store().exists(key)) << key;
        EXPECT_EQ(store().read(key), value) << key;
    }
    // Menu start must not create these keys. A missing selection key then means bus 0, and a
    // missing next flag means no level selection is opened.
    for (const char* key : {"Cars_no", "Cars_no1", "Levels_no", "isNext", "isNext1", "isNext2", "StartScroll"})
        EXPECT_FALSE(store().exists(key)) << key;
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 1.0);
    EXPECT_FALSE(menu->M1 || menu->M2 || menu->M3);
    EXPECT_EQ(shownPanels(), "MainCanvas");
    EXPECT_TRUE(menu->Env->activeSelf());
}

TEST_F(MenuManagerTest, SavedValuesSurviveExceptThatTheFirstBusesAreOwnedAgain) {
    // LevelsUnlocked1 is left out so that a default is filled in beside saved neighbours. Both
    // first buses are saved as not owned, which the start must overrule, while the Coach keeps its
    // saved ownership.
    const std::map<std::string, int> saved = {{"LevelsUnlocked", 4}, {"LevelsUnlocked2", 2}, {"CO", 1},
                                              {"Cash", 12500},       {"CoachIsUnLock", 1},   {"CityBusIsUnLock", 0},
                                              {"RacerIsUnLock", 0},  {"isNext", 7}};
    for (const auto& [key, value] : saved) store().write(key, value);
    start();
    EXPECT_EQ(store().read("LevelsUnlocked"), 4);
    EXPECT_EQ(store().read("LevelsUnlocked1"), 0);
    EXPECT_EQ(store().read("LevelsUnlocked2"), 2);
    EXPECT_EQ(store().read("CO"), 1);
    EXPECT_EQ(store().read("Cash"), 12500);
    EXPECT_EQ(store().read("CoachIsUnLock"), 1);
    EXPECT_EQ(store().read("CityBusIsUnLock"), 1);
    EXPECT_EQ(store().read("RacerIsUnLock"), 1);
    EXPECT_EQ(store().read("isNext"), 7) << "only 1 opens a level selection and is reset";
    EXPECT_EQ(shownPanels(), "MainCanvas");
}

TEST_F(MenuManagerTest, NextFlagsOpenTheirLevelSelectionsOverAHiddenMainMenuOnce) {
    // Two flags at once show that each is handled on its own: both panels open, both flags go back
    // to 0, and a single Back closes both.
    store().write("isNext1", 1);
    store().write("isNext2", 1);
    start();
    EXPECT_EQ(shownPanels(), "LevelPanel1 LevelPanel2");
    EXPECT_EQ(store().read("isNext1"), 0);
    EXPECT_EQ(store().read("isNext2"), 0);
    // The panels open without a mode being chosen, so the Back below has to work with all three
    // mode flags off.
    EXPECT_FALSE(menu->M1 || menu->M2 || menu->M3);
    press("Back");
    EXPECT_EQ(shownPanels(), "ModePanal");
}

// ---- dispatcher and the walk back -------------------------------------------------------------

TEST_F(MenuManagerTest, TheDispatcherKnowsItsNamesExactlyAndTheWalkBackLeadsToTheMainMenu) {
    start();
    // Near misses in case and spacing, the empty string, and names that belong to no button of
    // this dispatcher must all leave the panels alone.
    for (const char* ignored : {"play", "Play ", "", "Level", "Select"}) {
        press(ignored);
        EXPECT_EQ(shownPanels(), "MainCanvas") << '"' << ignored << '"';
    }
    press("Back");
    EXPECT_EQ(shownPanels(), "MainCanvas") << "Back on the main menu does nothing";

    struct Step {
        const char* name;
        std::string panels;
    };
    // Each step starts from the panels the one before left, so the order matters. Going from M2 to
    // M1 through Back checks that one garage closes cleanly before another opens, and the road
    // ends inside the M3 garage for the checks below.
    const std::vector<Step> road = {{"Play", "ModePanal"},         {"M2", "CarSelection"}, {"Back", "ModePanal"},
                                    {"M1", "CarSelection"},        {"Back", "ModePanal"},  {"Back", "MainCanvas"},
                                    {"Play", "ModePanal"},         {"M3", "CarSelection"}};
    for (const Step& s : road) {
        press(s.name);
        EXPECT_EQ(shownPanels(), s.panels) << "after " << s.name;
    }
    EXPECT_TRUE(menu->M3 && !menu->M1 && !menu->M2);
    // Bus 0 is owned from the menu start, so Select is accepted and opens the level panel of mode
    // three.
    click([](MenuManager& m) { m.Selection1("Select"); });
    EXPECT_EQ(shownPanels(), "LevelPanel2");
    EXPECT_EQ(activeBus(menu->CarSel1), 0) << "the chosen bus stays in the showroom";
    press("Back");
    EXPECT_EQ(shownPanels(), "ModePanal") << "back from a level selection skips the garage";
    // Leaving the level selection must also clear the showroom and the mode flags, or the next
    // garage could open with an old bus still on display.
    EXPECT_EQ(activeBus(menu->CarSel1), -1);
    EXPECT_EQ(activeBus(menu->CarSel), -1);
    EXPECT_FALSE(menu->M1 || menu->M2 || menu->M3);
}

TEST_F(MenuManagerTest, MusicSkipExitAndTheCashLabel) {
    start();
    press("Sound");
    EXPECT_TRUE(menu->Soun->isPlaying());
    press("Sound1");
    EXPECT_TRUE(menu->Soun->isPaused());

    menu->CashPanal->setActive(true);
    press("Skip");
    EXPECT_FALSE(menu->CashPanal->activeSelf());

    EXPECT_EQ(menu->Cash->text, "$0");
    // Written straight to the store, past the menu, so the label has to pick up the new amount by
    // itself on the next frame.
    store().write("Cash", 1234567);
    rt.frame(kDt);
    EXPECT_EQ(menu->Cash->text, "$1234567") << "no grouping, no later than the next frame";

    // Checked before Exit, since menu start does not write this key and its presence afterwards is
    // then the work of Exit.
    EXPECT_FALSE(store().exists("StartScroll"));
    press("Exit");
    EXPECT_TRUE(store().exists("StartScroll"));
    EXPECT_EQ(store().read("StartScroll"), 0);
    EXPECT_TRUE(rt.app().quitRequested());
}

TEST_F(MenuManagerTest, TheWebPagesGoOnlyToTheOpenerAndOnlyWhenTheyAreWebAddresses) {
    std::vector<std::string> opened;
    // The opener records each address and reports success, so the test sees exactly what would be
    // opened, and in what order, without starting a browser.
    rt.app().setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    start();
    press("Rate");
    press("PP");
    press("More");
    EXPECT_EQ(opened, (std::vector<std::string>{menu->RateUrl, menu->PPUrl, menu->MoreUrl}));

    opened.clear();
    // The strings have another scheme or none, a malformed scheme, or a proper beginning followed
    // by a space or a line break. Checking the beginning alone would let the last kind through.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://x.org/; rm -rf ~", "", "xdg-open",
                            "--help", "ftp://example.com", "https://a.org/\nb", "HTTPS//example.com"}) {
        // All three pages get the same string, so none of the 27 presses may reach the opener.
        menu->RateUrl = menu->PPUrl = menu->MoreUrl = bad;
        press("Rate");
        press("PP");
        press("More");
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(opened.empty()) << opened.front();
}

// ---- garage -----------------------------------------------------------------------------------

TEST_F(MenuManagerTest, GarageEntryOpensOnTheSavedBusWithTheCameraAtItsSpot) {
    // Bus 2 is saved but not owned: the garage still opens on it and offers it for sale, since
    // ownership limits selecting and not viewing.
    store().write("Cars_no1", 2);
    store().write("Cash", 100);
    start();
    press("Play");
    press("M2");
    EXPECT_EQ(menu->CarIndex1, 2);
    EXPECT_EQ(activeBus(menu->CarSel1), 2);
    const rt::Transform& spot = menu->CamPos1[2]->transform();
    // Entry puts the camera straight on its spot without a glide, so the positions must be equal
    // in the very frame the garage opens.
    EXPECT_EQ(menu->MainCam->transform().localPosition(), spot.localPosition());
    EXPECT_NEAR(menu->MainCam->transform().localEulerAngles().x, 10, 1e-3);
    EXPECT_NEAR(menu->MainCam->transform().localEulerAngles().y, 2, 1e-3);
    EXPECT_TRUE(shown(menu->PP)) << "bus 2 is for sale";
    EXPECT_EQ(menu->P1->text, "$12000");
    EXPECT_FALSE(menu->Sel->interactable);
    EXPECT_TRUE(shown(menu->Bu));

    press("Back");
    press("M1");
    // Mode one has its own list and its own saved index. Cars_no was never written, so it opens on
    // bus 0 although the other garage stood on bus 2.
    EXPECT_EQ(menu->CarIndex, 0);
    EXPECT_TRUE(menu->Sel->interactable);
    EXPECT_FALSE(shown(menu->Bu));
    EXPECT_FALSE(shown(menu->PP)) << "an owned bus shows no price, even after a bus for sale";
}

TEST_F(MenuManagerTest, ASavedIndexOutsideTheListOpensOnTheFirstBus) {
    // The list holds four buses, indices 0 to 3, so 4 is the first index past its end. The store
    // keeps the bad value over each new start, and the menu has to fall back every time.
    for (int bad : {4, -1, 1000000}) {
        store().write("Cars_no", bad);
        start();
        press("Play");
        press("M1");
        EXPECT_EQ(menu->CarIndex, 0) << bad;
        EXPECT_EQ(activeBus(menu->CarSel), 0) << bad;
    }
}

TEST_F(MenuManagerTest, BrowsingWrapsRoundEachList) {
    struct Case {
        const char* mode;
        const char* way;
        std::vector<int> seen;
    };
    // Mode one has four buses and the shared list three, so Left from bus 0 leads to 3 or to 2.
    // Each row starts at bus 0 although the row before ended elsewhere, because browsing alone
    // saves no selection.
    const std::vector<Case> cases = {{"M1", "Left", {3, 2, 1, 0, 3}},
                                     {"M1", "Right", {1, 2, 3, 0, 1}},
                                     {"M2", "Left", {2, 1, 0, 2}},
                                     {"M3", "Right", {1, 2, 0, 1}}};
    start();
    for (const Case& c : cases) {
        press("Play");
        press(c.mode);
        const bool one = std::string(c.mode) == "M1";
        for (int expected : c.seen) {
            browse(c.way);
            EXPECT_EQ(one ? menu->CarIndex : menu->CarIndex1, expected) << c.mode << " " << c.way;
            EXPECT_EQ(activeBus(one ? menu->CarSel : menu->CarSel1), expected) << c.mode << " " << c.way;
        }
        click([](MenuManager& m) { m.CarSelFun("Up"); });
        EXPECT_FALSE(menu->Gliding()) << "only Left and Right browse";
        // The first Back leaves the garage for the mode panel and the second returns to the main
        // menu, where the next row's Play works.
        press("Back");
        press("Back");
    }
}

TEST_F(MenuManagerTest, TheCameraGlidesAFixedFractionPerFrameWithTheArrowsOff) {
    start();
    press("Play");
    press("M1");
    const rt::Vec3 from = menu->MainCam->transform().position();
    const rt::Vec3 to = menu->CamPos[1]->transform().position();
    const rt::Vec3 rotation = menu->MainCam->transform().localEulerAngles();
    click([](MenuManager& m) { m.CarSelFun("Right"); }); // this frame's update moves it once
    // After one frame 96 % of the distance is left, so 10 m becomes 9.6 m.
    EXPECT_NEAR(rt::Vec3::distance(menu->MainCam->transform().position(), to), rt::Vec3::distance(from, to) * 0.96f, 1e-3);
    EXPECT_FALSE(menu->Left->interactable);
    EXPECT_FALSE(menu->Right->interactable);
    // The button itself must refuse the click; calling CarSelFun directly would not test that the
    // arrows are off.
    EXPECT_FALSE(menu->Left->click()) << "no second step during the glide";
    // 4 % of the way a frame, per frame and not per second: 10 m down to 1 m takes 57 frames.
    frames(55);
    // The click's own frame and these 55 make 56, which leaves about 1.02 m, so the camera is
    // still gliding. The 57th brings it to about 0.98 m, under the 1 m at which the glide ends.
    EXPECT_TRUE(menu->Gliding());
    frames(2);
    EXPECT_FALSE(menu->Gliding());
    EXPECT_TRUE(menu->Left->interactable && menu->Right->interactable);
    EXPECT_LE(rt::Vec3::distance(menu->MainCam->transform().position(), to), 1.0f);
    EXPECT_EQ(menu->MainCam->transform().localEulerAngles(), rotation) << "the glide moves the position only";
}

TEST_F(MenuManagerTest, ABusForSaleShowsItsPriceAndCannotBeSelected) {
    start();
    press("Play");
    press("M1");
    browse("Right");
    EXPECT_TRUE(shown(menu->PP));
    EXPECT_EQ(menu->P1->text, "$8000");
    EXPECT_FALSE(menu->Sel->interactable);
    EXPECT_TRUE(shown(menu->Bu));
    // Calls the menu directly, past the disabled Select button, so the menu's own ownership check
    // has to refuse it.
    click([](MenuManager& m) { m.Selection1("Select"); });
    EXPECT_EQ(shownPanels(), "CarSelection") << "select on a bus for sale does nothing";
    EXPECT_FALSE(store().exists("Cars_no"));
}

// Buying in each mode: the cash exactly enough, one dollar short, and the refusal of a bus
// already owned.
TEST_F(MenuManagerTest, BuyingNeedsTheCashAndIsSavedAtOnce) {
    struct Case {
        const char* mode;
        int cash;
        bool bought;
    };
    // The second bus costs 8000 in mode one and 6000 in the other two, so the pairs sit at the
    // price and one dollar below. The last row covers having no cash at all.
    const std::vector<Case> cases = {{"M1", 8000, true},  {"M1", 7999, false}, {"M2", 6000, true},
                                     {"M2", 5999, false}, {"M3", 6000, true},  {"M3", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " with $" + std::to_string(c.cash));
        rt::Runtime& r = rt;
        // A fresh store for each case, because modes two and three share the Hover and its unlock
        // key: a purchase in one would leave nothing to buy in the other.
        r.setStore(std::make_unique<rt::MemoryStore>());
        store().write("Cash", c.cash);
        start();
        press("Play");
        press(c.mode);
        browse("Right");
        const std::string key = std::string(c.mode) == "M1" ? "CoachIsUnLock" : "HoverIsUnLock";
        click([](MenuManager& m) { m.Selection1("Buy"); });
        // Whatever the frame's end commits, what a crash right after the click keeps:
        static_cast<rt::MemoryStore&>(store()).discardPending();
        if (c.bought) {
            EXPECT_EQ(store().read(key), 1);
            // The cash was exactly the price, so 0 is left, and it is read after the pending
            // writes were dropped. The unlock and the payment must therefore both be committed by
            // the click, not just one of them.
            EXPECT_EQ(store().read("Cash"), 0);
            EXPECT_FALSE(shown(menu->CashPanal));
            EXPECT_FALSE(shown(menu->PP));
            EXPECT_FALSE(shown(menu->Bu));
            EXPECT_TRUE(menu->Sel->interactable);
            EXPECT_EQ(menu->Cash->text, "$0");
            // Selecting straight after buying shows that the new ownership counts at once, without
            // entering the garage again.
            click([](MenuManager& m) { m.Selection1("Select"); });
            EXPECT_EQ(Selection::Of(rt).Carnum, 1);
            EXPECT_EQ(store().read(std::string(c.mode) == "M1" ? "Cars_no" : "Cars_no1"), 1);
        } else {
            // The key exists with the 0 from menu start, and a refused purchase must leave both it
            // and the cash as they were.
            EXPECT_EQ(store().read(key), 0);
            EXPECT_EQ(store().read("Cash"), c.cash);
            EXPECT_TRUE(shown(menu->CashPanal)) << "too little cash says so";
            EXPECT_TRUE(shown(menu->Bu));
        }
    }
}

TEST_F(MenuManagerTest, SelectInModeThreeIsWhereTheModeTwoGarageOpens) {
    // Owned beforehand, so Select is accepted without a purchase.
    store().write("HoverIsUnLock", 1);
    start();
    press("Play");
    press("M3");
    browse("Right");
    click([](MenuManager& m) { m.Selection1("Select"); });
    EXPECT_EQ(Selection::Of(rt).Carnum, 1);
    // Modes two and three share one bus list and one saved index, which is why a choice made in
    // mode three is found again in mode two. The key of mode one must stay unwritten.
    EXPECT_EQ(store().read("Cars_no1"), 1);
    EXPECT_FALSE(store().exists("Cars_no"));
    EXPECT_EQ(shownPanels(), "LevelPanel2");
    press("Back");
    press("M2");
    EXPECT_EQ(menu->CarIndex1, 1);
    EXPECT_EQ(activeBus(menu->CarSel1), 1);
}

} // namespace
