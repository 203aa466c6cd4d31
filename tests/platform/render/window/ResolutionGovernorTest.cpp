/*
 * Feeds made-up frame times to a resolution governor and checks the scale it arrives at. The
 * governor carries its scale and its progress towards the next step from one call to the next, so
 * the order of the calls within a test is part of what is expected. The later tests look at where
 * the scale starts, either from a renderer's name or from a number given to the constructor.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/render/window/ResolutionGovernor.h"

using rt::ResolutionGovernor;

namespace {

// Returns the scale after the last update, or the current scale when frames is 0.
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
    // This slow frame completes the run of kFramesBeforeDown begun on the line above, so the scale
    // falls by one step, from 1.0 to 0.9.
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
    // 20 slow frames must be enough for one step but too few for two; the assertion below stops
    // the test if the governor's constants change that.
    feed(g, 0.030, 20); // one step down, to 0.9
    ASSERT_FLOAT_EQ(g.scale(), 0.9f);
    EXPECT_FLOAT_EQ(feed(g, 0.012, 5000), 0.9f); // between the thresholds: stays
    // The 0.1 s frames fall at i = 0, 50, 100 and 150, with 49 in-band frames after each, so two
    // slow ones never meet.
    for (int i = 0; i < 200; ++i) g.update(i % 50 == 0 ? 0.1 : 0.012); // a hitch now and then
    EXPECT_FLOAT_EQ(g.scale(), 0.9f);
    g.update(-1);
    g.update(std::numeric_limits<double>::infinity());
    EXPECT_FLOAT_EQ(g.scale(), 0.9f);
}

TEST(ResolutionGovernorTest, SoftwareRasterisersStartAtTheFloorAndHardwareAtFullSize) {
    struct Case {
        const char* renderer;
        float scale;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", ResolutionGovernor::kMinScale},
        {"softpipe", ResolutionGovernor::kMinScale},
        {"Mesa X11 swrast", ResolutionGovernor::kMinScale},
        {"Google SwiftShader", ResolutionGovernor::kMinScale},
        {"Microsoft Basic Render Driver / GDI Generic Software Rasterizer", ResolutionGovernor::kMinScale},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", ResolutionGovernor::kMaxScale},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ResolutionGovernor::kMaxScale},
        {"", ResolutionGovernor::kMaxScale}, // unknown: assume the best, the governor steps down
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ResolutionGovernor::startScaleFor(c.renderer), c.scale) << c.renderer;
}

TEST(ResolutionGovernorTest, AStartScaleIsRoundedClampedAndGrowsBackWhenFramesAreFast) {
    EXPECT_FLOAT_EQ(ResolutionGovernor(0.73f).scale(), 0.7f);
    EXPECT_FLOAT_EQ(ResolutionGovernor(0.1f).scale(), ResolutionGovernor::kMinScale);
    EXPECT_FLOAT_EQ(ResolutionGovernor(3.0f).scale(), ResolutionGovernor::kMaxScale);
    // Comparisons with NaN are false, so a plain clamp could let it through; full size is expected
    // instead.
    EXPECT_FLOAT_EQ(ResolutionGovernor(std::numeric_limits<float>::quiet_NaN()).scale(), ResolutionGovernor::kMaxScale);

    // The 0.6 expected below is one 0.1 step above the floor, so it must change along with
    // kMinScale.
    ResolutionGovernor g(ResolutionGovernor::kMinScale);
    // A machine faster than its name suggests climbs back to full size.
    EXPECT_FLOAT_EQ(feed(g, 0.004, ResolutionGovernor::kFramesBeforeUp), 0.6f);
    EXPECT_FLOAT_EQ(feed(g, 0.004, 10000), ResolutionGovernor::kMaxScale);
    // Slow frames at the floor keep it there.
    ResolutionGovernor floor(ResolutionGovernor::kMinScale);
    EXPECT_FLOAT_EQ(feed(floor, 0.030, 1000), ResolutionGovernor::kMinScale);
}
