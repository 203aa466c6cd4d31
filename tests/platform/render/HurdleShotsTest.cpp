// A hurdle-course level as a player sees it, through the busgame binary under a display: the
// hit count at the start, the finish camera on the stopped bus under the confetti at the end.
// The autopilot drives to the finish; frames are fixed, so each picture is the same on every run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "TempDir.h"

extern char** environ;

namespace {

// Runs the busgame binary of this build without a shell; true when it exited 0.
bool busgame(const std::vector<std::string>& args, const TempDir& work, std::string& err) {
    std::vector<std::string> all = {BUSGAME_WINDOW_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string errPath = work.file("stderr.txt");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int rc = posix_spawn(&pid, all[0].c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    err = work.read("stderr.txt");
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Rgb {
    int r, g, b;
};

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    Rgb at(int x, int y) const {
        const unsigned char* p = rgb.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
        return {p[0], p[1], p[2]};
    }
    double differenceTo(const Png& o) const { // mean absolute difference per channel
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
    if (unsigned char* px = stbi_load(path.c_str(), &png.w, &png.h, &n, 3)) {
        png.rgb.assign(px, px + size_t(png.w) * size_t(png.h) * 3);
        stbi_image_free(px);
    }
    return png;
}

// The confetti is unlit: its pink and green stand out from everything else of the level.
int confettiPixels(const Png& p) {
    int n = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            Rgb c = p.at(x, y);
            bool pink = c.r > 225 && c.g > 75 && c.g < 130 && c.b > 175 && c.b < 230;
            bool green = c.r < 80 && c.g > 190 && c.b > 50 && c.b < 105;
            n += pink || green;
        }
    return n;
}

} // namespace

TEST(HurdleShotsTest, TheStartShowsTheHitCountAndTheFinishTheCelebration) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    TempDir data, work;
    auto shot = [&](const std::string& name, double at, bool autopilot) {
        std::string png = work.file(name + ".png"), err;
        std::vector<std::string> args = {"--scene", "SampleScene1", "--level", "0", "--bus", "1", "--data-dir",
                                         data.path(), "--screenshot", png, "--at", std::to_string(at)};
        if (autopilot) args.push_back("--autopilot");
        EXPECT_TRUE(busgame(args, work, err)) << name << ": " << err;
        return load(png);
    };
    // Level 0's bus reaches the finish about 31 s in; the celebration lasts 4 s.
    Png start = shot("start", 1, false), finish = shot("finish", 33, true);
    for (const Png* p : {&start, &finish}) {
        ASSERT_EQ(p->w, 1280);
        ASSERT_EQ(p->h, 720);
        EXPECT_GT(p->spread(), 20) << "not a blank frame";
        // The hit count's backdrop (rect 1000, 16, 260, 48, dark) top right.
        Rgb c = p->at(1008, 56);
        EXPECT_LT(c.r, 70);
        EXPECT_LT(c.g, 70);
        EXPECT_LT(c.b, 80);
    }
    EXPECT_EQ(confettiPixels(start), 0);
    EXPECT_GT(confettiPixels(finish), 300);
    EXPECT_GT(start.differenceTo(finish), 10) << "the finish camera is not the chase camera";
}
