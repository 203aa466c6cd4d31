#include <gtest/gtest.h>

#include <limits>

#include "platform/render/window/QualityGovernor.h"

using rt::QualityGovernor;
using rt::RenderQuality;
using Choice = rt::QualityGovernor::Choice;

namespace {

RenderQuality feed(QualityGovernor& g, double seconds, float scale, int frames) {
    RenderQuality q = g.quality();
    for (int i = 0; i < frames; ++i) q = g.update(seconds, scale);
    return q;
}

} // namespace

TEST(QualityGovernorTest, AutoStartsByTheRendererAndAForcedChoiceNeverMoves) {
    struct Case {
        const char* renderer;
        Choice choice;
        RenderQuality start;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", Choice::Auto, RenderQuality::Low},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", Choice::Auto,
         RenderQuality::Low},
        {"Mali-G52 MC2", Choice::Auto, RenderQuality::Low},
        {"AMD Radeon RX 6600", Choice::Auto, RenderQuality::High},
        {"", Choice::Auto, RenderQuality::High},
        {"llvmpipe", Choice::High, RenderQuality::High},
        {"AMD Radeon RX 6600", Choice::Low, RenderQuality::Low},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        QualityGovernor g(c.choice, c.renderer);
        EXPECT_EQ(g.quality(), c.start);
        if (c.choice == Choice::Auto) continue;
        // Whatever the frames take.
        EXPECT_EQ(feed(g, 0.2, 0.5f, 5000), c.start);
        EXPECT_EQ(feed(g, 0.001, 1.0f, 5000), c.start);
    }
}

TEST(QualityGovernorTest, HighStepsDownOnlyWhenSlowAtTheFloorScaleAndThenStaysLow) {
    QualityGovernor g(Choice::Auto, "AMD Radeon RX 6600");
    // Slow frames while the resolution governor still has room: its turn first.
    EXPECT_EQ(feed(g, 0.030, 0.8f, 5000), RenderQuality::High);
    // At the floor: a run of slow frames before the step.
    EXPECT_EQ(feed(g, 0.030, 0.5f, QualityGovernor::kFramesBeforeDown - 1), RenderQuality::High);
    EXPECT_EQ(feed(g, 0.030, 0.5f, 1), RenderQuality::Low);
    EXPECT_EQ(g.changes(), 1);
    // Low is then fast at full size, but High was seen too slow here: no see-saw.
    EXPECT_EQ(feed(g, 0.002, 1.0f, 100000), RenderQuality::Low);
    EXPECT_EQ(g.changes(), 1);
}

// With the resolution governor turned off the scale stays at full size: slow frames step down
// all the same.
TEST(QualityGovernorTest, WithoutTheResolutionGovernorSlowFramesStepDownAtFullSize) {
    QualityGovernor g(Choice::Auto, "AMD Radeon RX 6600");
    RenderQuality q = g.quality();
    for (int i = 0; i < QualityGovernor::kFramesBeforeDown; ++i) q = g.update(0.030, 1.0f, true);
    EXPECT_EQ(q, RenderQuality::Low);
}

TEST(QualityGovernorTest, AWeakGuessStepsUpWhenLowIsFastAtFullSize) {
    QualityGovernor g(Choice::Auto, "llvmpipe");
    // Fast, but drawn smaller: no proof yet.
    EXPECT_EQ(feed(g, 0.003, 0.7f, 5000), RenderQuality::Low);
    EXPECT_EQ(feed(g, 0.003, 1.0f, QualityGovernor::kFramesBeforeUp - 1), RenderQuality::Low);
    EXPECT_EQ(feed(g, 0.003, 1.0f, 1), RenderQuality::High);
    // Frames at the budget do not move it either way.
    EXPECT_EQ(feed(g, QualityGovernor::kBudget * 0.9, 0.5f, 5000), RenderQuality::High);
}

TEST(QualityGovernorTest, BadFrameTimesAreIgnoredAndHitchesCountAsOneSlowFrame) {
    QualityGovernor g(Choice::Auto, "AMD Radeon RX 6600");
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), -1.0, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(feed(g, bad, 0.5f, 1000), RenderQuality::High);
    // A few long hitches among fast frames (a scene load) do not step it down.
    for (int i = 0; i < 20; ++i) {
        feed(g, 5.0, 0.5f, 1);
        feed(g, 0.005, 0.5f, 30);
    }
    EXPECT_EQ(g.quality(), RenderQuality::High);
}

TEST(QualityGovernorTest, WordsOfTheSettingsAndTheCommandLine) {
    for (Choice c : {Choice::Auto, Choice::High, Choice::Low}) EXPECT_EQ(QualityGovernor::parse(QualityGovernor::name(c)), c);
    for (const char* bad : {"", "Low", "medium", "low ", "1"}) EXPECT_FALSE(QualityGovernor::parse(bad)) << bad;
}
