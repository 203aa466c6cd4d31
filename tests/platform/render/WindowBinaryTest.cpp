#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"

extern char** environ;

namespace {

struct Finished {
    int exitCode = -1;
    std::string err;
};

// Runs the busgame binary of this build without a shell; `unset` names environment variables
// the child does not get.
Finished busgame(const std::vector<std::string>& args, const TempDir& work, const std::vector<std::string>& unset = {}) {
    std::vector<std::string> all = {BUSGAME_WINDOW_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        bool keep = true;
        for (const std::string& u : unset)
            if (std::strncmp(*e, (u + "=").c_str(), u.size() + 1) == 0) keep = false;
        if (keep) env.push_back(*e);
    }
    env.push_back(nullptr);
    std::string errPath = work.file("stderr.txt");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int rc = posix_spawn(&pid, all[0].c_str(), &fa, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&fa);
    Finished r;
    if (rc != 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = work.read("stderr.txt");
    return r;
}

bool displayNamed() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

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

namespace {

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    std::vector<int> at(int x, int y) const {
        const unsigned char* p = rgb.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
        return {p[0], p[1], p[2]};
    }
    // Mean absolute difference per channel against another picture of the same size.
    double differenceTo(const Png& o) const {
        double sum = 0;
        for (size_t i = 0; i < rgb.size(); ++i) sum += std::abs(int(rgb[i]) - int(o.rgb[i]));
        return sum / double(rgb.size());
    }
    double spread() const { // standard deviation of all channel values: 0 for a blank frame
        double mean = 0, sq = 0;
        for (unsigned char c : rgb) mean += c;
        mean /= double(rgb.size());
        for (unsigned char c : rgb) sq += (c - mean) * (c - mean);
        return std::sqrt(sq / double(rgb.size()));
    }
};

Png load(const std::string& path) {
    Png png;
    int n = 0;
    unsigned char* px = stbi_load(path.c_str(), &png.w, &png.h, &n, 3);
    if (px) {
        png.rgb.assign(px, px + size_t(png.w) * size_t(png.h) * 3);
        stbi_image_free(px);
    }
    return png;
}

} // namespace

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

// The coin course's level 0 as a player sees it, the autopilot driving: the count-down's four
// pictures at their seconds, the slow-motion camera with its pop-up, and the fireworks' sparks
// above the finish arch.
TEST(WindowBinaryTest, CoinCourseShotsShowTheCountDownTheSlowMotionAndTheFireworks) {
    if (!displayNamed()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    TempDir data, work;
    auto shot = [&](const std::string& name, double at) {
        std::string png = work.file(name + ".png");
        TempDir runData;
        Finished r = busgame({"--scene", "SampleScene2", "--level", "0", "--bus", "1", "--autopilot", "--data-dir",
                              runData.path(), "--screenshot", png, "--at", std::to_string(at)},
                             work);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        return load(png);
    };
    auto near = [](const std::vector<int>& c, int r, int g, int b) {
        return std::abs(c[0] - r) < 30 && std::abs(c[1] - g) < 30 && std::abs(c[2] - b) < 30;
    };

    // The pictures show from 3 s of real time, one a second, in the middle of the screen (the
    // count-down image's rect is 512, 232, 256, 256): a yellow three, an orange two, a red one
    // and a green "GO!".
    struct Moment {
        double at;
        int x, y, r, g, b;
    };
    const Moment moments[] = {{3.5, 640, 260, 255, 210, 60}, {4.5, 640, 260, 255, 160, 50},
                              {5.5, 640, 260, 255, 90, 60}, {6.5, 560, 320, 90, 230, 90}};
    for (const Moment& m : moments) {
        Png p = shot("count" + std::to_string(int(m.at * 10)), m.at);
        ASSERT_EQ(p.w, 1280);
        EXPECT_TRUE(near(p.at(m.x, m.y), m.r, m.g, m.b)) << "at " << m.at << " s";
    }

    // Slow motion (from the "Pick" zone, about 47 s in) looks from the camera ahead of the bus
    // and shows a pop-up (rect 440, 96, 400, 70, yellow); the chase camera before it shows none.
    Png chase = shot("chase", 44), slow = shot("slow", 50), fireworks = shot("fireworks", 78.6);
    EXPECT_GT(chase.differenceTo(slow), 10);
    EXPECT_TRUE(near(slow.at(460, 110), 240, 190, 30));
    EXPECT_FALSE(near(chase.at(460, 110), 240, 190, 30));

    // The finish's bursts: glowing yellow sparks in the sky over the arch.
    auto sparks = [](const Png& p) {
        int n = 0;
        for (int y = 170; y < 290; ++y)
            for (int x = 250; x < 750; ++x) {
                std::vector<int> c = p.at(x, y);
                n += c[0] > 230 && c[1] > 175 && c[2] < 140;
            }
        return n;
    };
    EXPECT_GT(sparks(fireworks), 300);
    EXPECT_LT(sparks(slow), 30);
}
