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

// Slow motion sounds slow for a source that follows the time scale: its pitch is the scale,
// held to half and double speed, and its clip runs on at that rate; a paused game (scale 0) and
// every other source keep the normal pitch.
TEST_F(AudioSourceTest, ASourceFollowingTheTimeScalePlaysAtItsPitch) {
    struct Row {
        double scale;
        float pitch;
    };
    const Row rows[] = {{1, 1}, {0.75, 0.75f}, {0.25, 0.5f}, {0.2, 0.5f}, {0, 1}, {3, 2}};
    src.followsTimeScale = true;
    AudioSource& plain = rt.createObject("Plain").addComponent<AudioSource>();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scale);
        rt.setTimeScale(r.scale);
        EXPECT_FLOAT_EQ(src.pitch(), r.pitch);
        EXPECT_FLOAT_EQ(plain.pitch(), 1);
    }
    rt.setTimeScale(0.2);
    rt.frame(1.0 / 60);
    src.play();
    run(60);
    EXPECT_NEAR(src.position(), 0.5, 1e-6) << "a second of real time plays half a second of the clip";
}
