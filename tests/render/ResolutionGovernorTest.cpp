/*
 * Checks how the drawing scale follows frame times. A run of slow frames lowers it a step, a run
 * of fast ones raises it, and both stop at a limit. The governor counts frames between calls, so
 * the tests feed it runs just short of a threshold and then one frame more.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/render/ResolutionGovernor.h"

using rt::ResolutionGovernor;

namespace {

// Gives the scale after the last frame, or the current one when frames is 0.
float feed(ResolutionGovernor& g, double seconds, int frames) {
    float s = g.scale();
    for (int i = 0; i < frames; ++i) s = g.update(seconds);
    return s;
}

} // namespace

TEST(ResolutionGovernorTest, SlowFramesDrawSmallerDownToTheFloorAndFastOnesGrowBack) {
    ResolutionGovernor g;
    EXPECT_FLOAT_EQ(g.scale(), 1.0f);
    EXPECT_FLOAT_EQ(feed(g, 0.030, ResolutionGovernor::kFramesBeforeDown - 1), 1.0f); // not at once
    EXPECT_FLOAT_EQ(feed(g, 0.030, 1), 0.9f);
    // Growing back waits longer after a change than shrinking does.
    EXPECT_FLOAT_EQ(feed(g, 0.004, ResolutionGovernor::kFramesBeforeUp - 1), 0.9f);
    EXPECT_FLOAT_EQ(feed(g, 0.004, 1), 1.0f);
    EXPECT_FLOAT_EQ(feed(g, 0.004, 1000), ResolutionGovernor::kMaxScale);
    EXPECT_FLOAT_EQ(feed(g, 0.030, 1000), ResolutionGovernor::kMinScale);
    EXPECT_FLOAT_EQ(feed(g, 0.004, 10000), ResolutionGovernor::kMaxScale);
}

TEST(ResolutionGovernorTest, FramesInsideTheBandAndSingleHitchesChangeNothing) {
    ResolutionGovernor g;
    feed(g, 0.030, 20); // one step down, to 0.9
    ASSERT_FLOAT_EQ(g.scale(), 0.9f);
    EXPECT_FLOAT_EQ(feed(g, 0.012, 5000), 0.9f); // between the thresholds: stays
    // Frames 0, 50, 100 and 150 are slow, each followed by 49 inside the band.
    for (int i = 0; i < 200; ++i) g.update(i % 50 == 0 ? 0.1 : 0.012); // a hitch now and then
    EXPECT_FLOAT_EQ(g.scale(), 0.9f);
    g.update(-1);
    g.update(std::numeric_limits<double>::infinity());
    EXPECT_FLOAT_EQ(g.scale(), 0.9f);
}
