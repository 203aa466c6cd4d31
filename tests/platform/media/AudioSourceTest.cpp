#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/media/AudioSource.h"

using namespace rt;

namespace {
struct AudioSourceTest : ::testing::Test {
    Runtime rt;
    AudioClip clip{"voice", 1.0};
    AudioSource& src = rt.createObject("Voice").addComponent<AudioSource>();
    void SetUp() override { src.setClip(&clip); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) rt.frame(1.0 / 60);
    }
};
} // namespace

TEST_F(AudioSourceTest, PlaysToTheEndInRealTimeEvenWhenGameTimeStands) {
    rt.frame(1.0 / 60);
    src.play();
    rt.setTimeScale(0);
    run(30);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.position(), 0.5, 1e-6);
    run(31);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndPlayStartsOver) {
    rt.frame(1.0 / 60);
    src.play();
    run(30);
    src.pause();
    run(30);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_NEAR(src.position(), 0.5, 1e-6);
    src.unPause();
    EXPECT_TRUE(src.isPlaying());
    src.play();
    EXPECT_EQ(src.position(), 0);
    EXPECT_EQ(src.playCount(), 2u);
    src.stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_FALSE(src.isPaused());
}

TEST_F(AudioSourceTest, LoopingGoesRoundAndDeactivationStops) {
    rt.frame(1.0 / 60);
    src.loop = true;
    src.play();
    run(90);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.position(), 0.5, 1e-6);
    src.object().setActive(false);
    EXPECT_FALSE(src.isPlaying());
}
