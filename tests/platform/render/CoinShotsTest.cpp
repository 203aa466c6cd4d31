// The coin course in the window, through the busgame binary under a display. A program of its
// own, so its long level runs do not share a process with the drawing tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "WindowRun.h"

using windowrun::busgame;
using windowrun::displayNamed;
using windowrun::Finished;
using windowrun::load;
using windowrun::Png;

// The coin course's level 0 as a player sees it, the autopilot driving: the count-down's four
// pictures at their seconds, the slow-motion camera with its pop-up, and the fireworks' sparks
// above the finish arch.
TEST(CoinShotsTest, CoinCourseShotsShowTheCountDownTheSlowMotionAndTheFireworks) {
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
    // By then the top banner shows: the UI lies below its band.
    Png chase = shot("chase", 44), slow = shot("slow", 50), fireworks = shot("fireworks", 78.6);
    EXPECT_GT(chase.differenceTo(slow), 10);
    EXPECT_TRUE(near(slow.belowBanners(460, 110), 240, 190, 30));
    EXPECT_FALSE(near(chase.belowBanners(460, 110), 240, 190, 30));

    // The finish's bursts: glowing yellow sparks in the sky over the arch, below the pop-up.
    auto sparks = [](const Png& p) {
        int n = 0;
        for (int y = 210; y < 290; ++y)
            for (int x = 250; x < 750; ++x) {
                std::vector<int> c = p.at(x, y);
                n += c[0] > 230 && c[1] > 175 && c[2] < 140;
            }
        return n;
    };
    EXPECT_GT(sparks(fireworks), 300);
    EXPECT_LT(sparks(slow), 30);
}
