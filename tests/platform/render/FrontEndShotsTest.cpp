// Screenshots of the front end from scene-list position 0 with an empty save, each at a moment
// a script brings it to: the main menu, the mode selection, the garage on a bus for sale, a
// level selection with its first level open and the rest locked, and the loading panel. The
// rectangles checked are the front-end builder's (tools/scenekit/builders/frontend).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WindowRun.h"

namespace {

using Shot = windowrun::Png;
using windowrun::displayNamed;

// The window game from position 0 with a script, its screenshot at `at` seconds.
Shot shoot(const TempDir& work, const std::string& name, const std::string& script, double at) {
    TempDir data;
    work.write(name + ".script", script);
    std::string png = work.file(name + ".png");
    windowrun::Finished r = windowrun::busgame(
        {"--data-dir", data.path(), "--script", work.file(name + ".script"), "--screenshot", png, "--at", std::to_string(at)},
        work);
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
    return windowrun::load(png);
}

// The builder's colours: menu panels dark blue-grey, the price panel dark red, buttons orange.
bool panelDark(const std::vector<int>& c) { return c[0] < 50 && c[1] < 50 && c[2] < 60 && c[2] >= c[0]; }
bool priceRed(const std::vector<int>& c) { return c[0] > 90 && c[0] > 3 * c[1] && c[0] > 3 * c[2]; }
bool orange(const std::vector<int>& c) { return c[0] > 200 && c[1] > 110 && c[2] < 100; }
bool grey(const std::vector<int>& c) { return std::abs(c[0] - c[1]) < 30 && std::abs(c[1] - c[2]) < 30; }

} // namespace

TEST(FrontEndShotsTest, TheMenusTheGarageALevelSelectionAndTheLoadingPanel) {
    if (!displayNamed()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    TempDir work;
    const std::string play = "at 6 press Canvas/MainCanvas/Play\n";
    const std::string garage = play + "at 6.5 press Canvas/ModePanal/M1\n";
    const std::string levels = garage + "at 7 press Canvas/CarSelection/Select\n";
    Shot menu = shoot(work, "menu", "", 5.6);
    Shot modes = shoot(work, "modes", play, 6.3);
    Shot forSale = shoot(work, "garage", garage + "at 7 press Canvas/CarSelection/Right\n", 9);
    Shot levelSelection = shoot(work, "levels", levels, 7.5);
    Shot loading = shoot(work, "loading", levels + "at 7.5 press Canvas/LevelPanel/0\n", 8.5);
    for (const Shot* s : {&menu, &modes, &forSale, &levelSelection, &loading}) {
        ASSERT_EQ(s->w, 1280);
        ASSERT_EQ(s->h, 720);
        // The cash label (490, 10, 300, 50) is on every screen, over the loading panel too.
        EXPECT_GT(s->spreadIn(560, 18, 720, 52), 15) << "no cash label";
    }

    // Main menu (340, 170, 600, 380) with Play (490, 262, 300, 70); the mode panel is wider
    // and taller (240, 100, 800, 512) and has its first mode button where Play was not. Both
    // show the two top corner banners: their UI lies below the banners' band.
    EXPECT_TRUE(panelDark(menu.belowBanners(350, 520)));
    EXPECT_TRUE(orange(menu.belowBanners(500, 300)));
    EXPECT_FALSE(panelDark(menu.belowBanners(260, 560)));
    EXPECT_TRUE(panelDark(modes.belowBanners(260, 560)));
    EXPECT_TRUE(orange(modes.belowBanners(300, 230)));

    // The garage: a bar along the bottom, the showroom above it, the price of the bus for sale
    // (490, 530, 300, 60) just over the bar, Select (540, 620, 200, 80) greyed.
    EXPECT_TRUE(panelDark(forSale.at(400, 700)));
    EXPECT_TRUE(priceRed(forSale.at(500, 540)));
    EXPECT_GT(forSale.spreadIn(560, 540, 720, 580), 15) << "no price written";
    EXPECT_TRUE(grey(forSale.at(550, 690))) << "Select on a bus for sale";
    EXPECT_TRUE(orange(forSale.at(840, 690))) << "Buy";
    EXPECT_FALSE(panelDark(forSale.at(640, 300))) << "the showroom shows above the bar";

    // Level selection (190, 120, 900, 468): level 1's button (230, 200, 150, 136) open, level
    // 2's (398, 200) and the second row (from y 350) locked.
    EXPECT_TRUE(orange(levelSelection.at(240, 320)));
    EXPECT_TRUE(grey(levelSelection.at(408, 320)));
    EXPECT_TRUE(grey(levelSelection.at(240, 470)));
    EXPECT_FALSE(orange(levelSelection.at(408, 320)));

    // The loading panel (0, 70, 1280, 650) covers everything below the top band.
    for (auto [x, y] : {std::pair{20, 100}, std::pair{240, 320}, std::pair{1260, 700}})
        EXPECT_TRUE(panelDark(loading.at(x, y))) << x << "," << y;
    EXPECT_GT(loading.spreadIn(340, 290, 940, 370), 15) << "its caption";
    EXPECT_GT(levelSelection.differenceTo(loading), 5);
}
