#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "WindowRun.h"
#include "platform/render/ui/AdOverlay.h"
#include "platform/render/ui/UiLayout.h"

using windowrun::busgame;
using windowrun::displayNamed;
using windowrun::Finished;
using windowrun::load;
using windowrun::Png;

namespace {

// A scene list of one scene: ground, sun, camera and a panel of a clear colour.
void writeRoot(const TempDir& root) {
    root.write("scenes/scenes.json", R"({"scenes": ["Shot"]})");
    root.write("scenes/Shot.json", R"({
  "format": 1,
  "sky": "Sky",
  "materials": [
    {"name": "Grass", "color": [0.3, 0.6, 0.25], "pattern": "grass"},
    {"name": "Road", "color": [0.22, 0.22, 0.24], "pattern": "road"},
    {"name": "Sky", "color": [0.3, 0.5, 0.9], "secondColor": [0.85, 0.9, 1.0], "pattern": "sky", "emissive": true}
  ],
  "objects": [
    {"name": "Ground", "components": [{"type": "Renderer", "shape": "plane", "size": [300, 1, 300], "materials": ["Grass"]}]},
    {"name": "Road", "position": [0, 0.01, 0],
     "components": [{"type": "Renderer", "shape": "plane", "size": [9, 1, 300], "materials": ["Road"]}]},
    {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light"}]},
    {"name": "Camera", "position": [0, 4, -12], "rotation": [12, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "Panel", "components": [{"type": "Panel", "rect": [880, 80, 320, 180], "color": [0.95, 0.2, 0.6, 1]}]}
  ]
})");
}

} // namespace

TEST(WindowBinaryTest, WithoutADisplayItSaysSoAndPointsToTheRunner) {
    TempDir work;
    Finished r = busgame({"--data-dir", work.path()}, work, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("needs a display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("busgame-sim"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

TEST(WindowBinaryTest, BadOptionsAreRefusedInOneLine) {
    TempDir work;
    Finished r = busgame({"--at", "2"}, work);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--at needs --screenshot"), std::string::npos) << r.err;
}

// The screenshot path end to end: a scene from files, a script that ends the run, the PNG of the
// last frame; a corrupt settings file on the way is reported and kept aside.
TEST(WindowBinaryTest, ScreenshotOfAFileBuiltSceneShowsThePanelWhereItsRectSays) {
    if (!displayNamed()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    TempDir root, data, work;
    writeRoot(root);
    data.write("settings.json", "{ not json");
    work.write("stop.txt", "at 0.5 stop\n");
    std::string png = work.file("shot.png");
    Finished r = busgame({"--root", root.path(), "--data-dir", data.path(), "--script", work.file("stop.txt"), "--screenshot", png},
                    work);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("settings.json.bad"), std::string::npos) << r.err;
    EXPECT_EQ(data.read("settings.json.bad"), "{ not json");

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    auto at = [&](int x, int y) {
        const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(1040, 200), (std::vector<int>{242, 51, 153}));
    EXPECT_NE(at(860, 200), (std::vector<int>{242, 51, 153}));
    // Sky above, ground below.
    std::vector<int> sky = at(200, 10), ground = at(30, 690); // left of the road
    EXPECT_GT(sky[2], sky[0]);
    EXPECT_GT(ground[1], ground[2]);
    stbi_image_free(px);
}


// A route level as a player sees it: the instruction panel at the start, the chase camera and
// the HUD while driving, the stop camera while passengers board. The autopilot drives, frames
// are fixed, so each picture is the same on every run.
TEST(WindowBinaryTest, RouteLevelShotsShowThePanelTheHudAndTheStopCamera) {
    if (!displayNamed()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    TempDir data, work;
    auto shot = [&](const std::string& name, double at, bool autopilot) {
        std::string png = work.file(name + ".png");
        std::vector<std::string> args = {"--scene", "GamePlay", "--level", "2", "--bus", "0", "--data-dir", data.path(),
                                         "--screenshot", png, "--at", std::to_string(at)};
        if (autopilot) args.push_back("--autopilot");
        Finished r = busgame(args, work);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        return load(png);
    };
    // Nobody has pressed "Skip" at the start; the autopilot drives the other two.
    Png start = shot("start", 0.5, false), driving = shot("driving", 8, true), stop = shot("stop", 19, true);
    for (const Png* p : {&start, &driving, &stop}) {
        ASSERT_EQ(p->w, 1280);
        ASSERT_EQ(p->h, 720);
        EXPECT_GT(p->spread(), 20) << "not a blank frame";
    }

    // The instruction panel (rect 290, 130, 700, 430, dark blue-grey) covers the view at the
    // start and is gone once the level runs.
    auto panelDark = [](const std::vector<int>& c) { return c[0] < 60 && c[1] < 60 && c[2] < 70 && c[2] >= c[0]; };
    for (auto [x, y] : {std::pair{960, 545}, std::pair{700, 150}, std::pair{980, 140}}) {
        EXPECT_TRUE(panelDark(start.at(x, y))) << x << "," << y;
        EXPECT_FALSE(panelDark(driving.at(x, y))) << x << "," << y;
    }
    // The engine button of the HUD (rect 1090, 600, 170, 90, orange) shows while driving.
    std::vector<int> engine = driving.at(1100, 680);
    EXPECT_GT(engine[0], 200);
    EXPECT_GT(engine[1], 110);
    EXPECT_LT(engine[2], 100);

    // Three different views: the stop camera is not the chase camera.
    EXPECT_GT(start.differenceTo(driving), 10);
    EXPECT_GT(driving.differenceTo(stop), 10);
    EXPECT_GT(start.differenceTo(stop), 10);
}

// The pause panel carries the ad hook that shows the two small top banners and an interstitial:
// the interstitial covers the whole window with its close button until the player (here the
// script) closes it, and then the banners show in the top corners over the paused game.
TEST(WindowBinaryTest, PausingARouteLevelShowsTheInterstitialThenTheTopBanners) {
    if (!displayNamed()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    TempDir data, work;
    auto shot = [&](const std::string& name, const std::string& script, double at) {
        std::string png = work.file(name + ".png");
        std::string file = work.file(name + ".script");
        work.write(name + ".script", script);
        Finished r = busgame({"--scene", "GamePlay", "--level", "2", "--bus", "0", "--data-dir", data.path(), "--script",
                              file, "--screenshot", png, "--at", std::to_string(at)},
                             work);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        return load(png);
    };
    Png covered = shot("covered", "at 0.5 press Skip\nat 3 press Pause\n", 4);
    Png banners = shot("banners", "at 0.5 press Skip\nat 3 press Pause\nat 4 ad close\n", 4.5);
    ASSERT_EQ(covered.w, 1280);
    ASSERT_EQ(banners.w, 1280);

    auto light = [](const std::vector<int>& c) { return c[0] > 200 && c[1] > 200 && c[2] > 190; };
    auto yellow = [](const std::vector<int>& c) { return c[0] > 200 && c[1] > 150 && c[2] < 90; };
    auto dark = [](const std::vector<int>& c) { return c[0] < 50 && c[1] < 50 && c[2] < 60; };
    // Covered: the close button (light, top right), the call to action (yellow), dark all round;
    // laid out, as the whole UI, below the band of the two top banners (320 x 50).
    const rt::UiLayout ui(1280, 720, 50);
    auto face = [&](const rt::Rect& r) { // above the label
        const rt::Rect s = ui.toSurface(r);
        return covered.at(int(s.x + s.w / 2), int(s.y + 10));
    };
    EXPECT_TRUE(light(face(rt::AdOverlay::kCloseButton))) << "close button";
    EXPECT_TRUE(yellow(face(rt::AdOverlay::kLearnMoreButton))) << "call to action";
    for (auto [x, y] : {std::pair{20, 700}, std::pair{1260, 700}, std::pair{640, 100}, std::pair{100, 300}})
        EXPECT_TRUE(dark(covered.at(x, y))) << x << "," << y;
    // Closed: the banners' light faces with their yellow "AD" tags at both top corners (320 x 50).
    for (int x0 : {0, 960}) {
        EXPECT_TRUE(light(banners.at(x0 + 200, 40))) << "banner at " << x0;
        EXPECT_TRUE(yellow(banners.at(x0 + 4, 9))) << "tag at " << x0;
    }
    EXPECT_FALSE(light(banners.at(640, 40))) << "nothing between the corners";
    EXPECT_GT(banners.differenceTo(covered), 10);
}

// The same route level moment with the touch controls shown (--touch): the controls are drawn
// at their places in the side columns, and the rest of the picture (the HUD's dashboard, the
// level's engine button, the road between them) is the picture without them.
TEST(WindowBinaryTest, RouteLevelWithTouchControlsDrawsThemBesideAnUnchangedHud) {
    if (!displayNamed()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    TempDir data, work;
    auto shot = [&](const std::string& name, bool touch) {
        std::string png = work.file(name + ".png");
        std::vector<std::string> args = {"--scene", "GamePlay", "--level", "2", "--bus", "0", "--data-dir", data.path(),
                                         "--autopilot", "--screenshot", png, "--at", "8"};
        if (touch) args.push_back("--touch");
        Finished r = busgame(args, work);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        return load(png);
    };
    Png plain = shot("plain", false), touch = shot("touch", true);
    ASSERT_EQ(plain.w, 1280);
    ASSERT_EQ(touch.w, 1280);
    auto differenceIn = [&](int x0, int y0, int x1, int y1) {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::vector<int> a = plain.at(x, y), b = touch.at(x, y);
                for (int k = 0; k < 3; ++k) sum += std::abs(a[k] - b[k]);
            }
        return sum / (3.0 * (x1 - x0) * (y1 - y0));
    };
    // The throttle (1148, 260, 112, 280), brake (1016, 384, 112, 156), handbrake (1016, 252, 112,
    // 112) and steering buttons (20 and 164, 412, 124 square) are there...
    EXPECT_GT(differenceIn(1148, 260, 1260, 540), 10) << "throttle";
    EXPECT_GT(differenceIn(1016, 384, 1128, 540), 10) << "brake";
    EXPECT_GT(differenceIn(1016, 252, 1128, 364), 10) << "handbrake";
    EXPECT_GT(differenceIn(20, 412, 144, 536), 10) << "steer left";
    EXPECT_GT(differenceIn(164, 412, 288, 536), 10) << "steer right";
    // ... and nothing else changed: the dashboard plate, the engine button and the road.
    EXPECT_LT(differenceIn(20, 552, 420, 702), 0.5) << "dashboard";
    EXPECT_LT(differenceIn(1090, 600, 1260, 690), 0.5) << "engine button";
    EXPECT_LT(differenceIn(430, 560, 870, 710), 0.5) << "road";
}
