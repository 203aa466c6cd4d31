// A hurdle-course level as a player sees it, through the busgame binary under a display: the
// hit count at the start, the finish camera on the stopped bus under the confetti at the end.
// The autopilot drives to the finish; frames are fixed, so each picture is the same on every run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowRun.h"

namespace {

using windowrun::Png;

// The confetti is unlit: its pink and green stand out from everything else of the level.
int confettiPixels(const Png& p) {
    int n = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            std::vector<int> c = p.at(x, y);
            bool pink = c[0] > 225 && c[1] > 75 && c[1] < 130 && c[2] > 175 && c[2] < 230;
            bool green = c[0] < 80 && c[1] > 190 && c[2] > 50 && c[2] < 105;
            n += pink || green;
        }
    return n;
}

} // namespace

TEST(HurdleShotsTest, TheStartShowsTheHitCountAndTheFinishTheCelebration) {
    if (!windowrun::displayNamed()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    TempDir data, work;
    auto shot = [&](const std::string& name, double at, bool autopilot) {
        std::string png = work.file(name + ".png");
        std::vector<std::string> args = {"--scene", "SampleScene1", "--level", "0", "--bus", "1", "--data-dir",
                                         data.path(), "--screenshot", png, "--at", std::to_string(at)};
        if (autopilot) args.push_back("--autopilot");
        windowrun::Finished r = windowrun::busgame(args, work);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        return windowrun::load(png);
    };
    // Level 0's bus reaches the finish about 31 s in; the celebration lasts 4 s.
    Png start = shot("start", 1, false), finish = shot("finish", 33, true);
    for (const Png* p : {&start, &finish}) {
        ASSERT_EQ(p->w, 1280);
        ASSERT_EQ(p->h, 720);
        EXPECT_GT(p->spread(), 20) << "not a blank frame";
        // The hit count's backdrop (rect 1000, 16, 260, 48, dark) top right; by the finish the
        // top banner shows and the UI lies below its band.
        std::vector<int> c = p == &start ? p->at(1008, 56) : p->belowBanners(1008, 56);
        EXPECT_LT(c[0], 70);
        EXPECT_LT(c[1], 70);
        EXPECT_LT(c[2], 80);
    }
    EXPECT_EQ(confettiPixels(start), 0);
    EXPECT_GT(confettiPixels(finish), 300);
    EXPECT_GT(start.differenceTo(finish), 10) << "the finish camera is not the chase camera";
}
