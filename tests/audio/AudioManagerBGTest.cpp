// The music player: what each operation puts in the one audio source, the loop setting it
// leaves, and which of two players the class-wide reference names.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "audio/AudioManagerBG.h"
#include "platform/core/Runtime.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/store/MemoryStore.h"

namespace {

// Drives one AudioManagerBG through a real runtime and reads the results off the AudioSource
// beside it. SetUp builds the player with add() and runs one frame, so each test starts with a
// player the runtime has already stepped. The tests call operations on it, move time with
// rt.frame() and check clip, loop flag, position and play count. Two pieces of state carry over
// between calls: source, which add() points at the newest player's source, and the class-wide
// instance1234.
class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        player = &add("Music");
        rt.frame(1.0 / 60);
    }
    AudioManagerBG& add(const std::string& name) {
        rt::SceneObject& o = rt.createObject(name);
        source = &o.addComponent<rt::AudioSource>();
        auto& p = o.addComponent<AudioManagerBG>();
        p.GamStart = clip("Track0");
        p.GamStart1 = clip("Track1");
        p.GamStart2 = clip("Track2");
        p.GamStart3 = clip("Track3");
        p.CutSceneMusic = clip("Cut");
        p.CountDownSou = clip("Count");
        return p;
    }
    rt::AudioClip* clip(const std::string& name) {
        // Each clip is 30 seconds long, so the two-second frames in the tests never reach its end.
        // Holding it by unique_ptr keeps the returned pointer valid when the vector grows.
        clips.push_back(std::make_unique<rt::AudioClip>(name, 30.0));
        return clips.back().get();
    }
    std::string playing() { return source->isPlaying() ? source->clip->name() : ""; }

    // Declared before rt, so it is destroyed after it: the clips outlive the sources that point at
    // them.
    std::vector<std::unique_ptr<rt::AudioClip>> clips;
    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
    AudioManagerBG* player = nullptr;
    rt::AudioSource* source = nullptr;
};

} // namespace

TEST_F(MusicPlayer, EachOperationPutsItsClipAndLoopSetting) {
    struct Row {
        std::function<void(AudioManagerBG&)> op;
        const char* clip;
        bool loop;
    };
    const Row rows[] = {{[](AudioManagerBG& p) { p.GamStar(); }, "Track0", true},
                        {[](AudioManagerBG& p) { p.GamStar1(); }, "Track1", true},
                        {[](AudioManagerBG& p) { p.GamStar2(); }, "Track2", true},
                        {[](AudioManagerBG& p) { p.GamStar3(); }, "Track3", true},
                        {[](AudioManagerBG& p) { p.PlayCount(); }, "Count", false}};
    ASSERT_TRUE(AudioManagerBG::instance1234 == player);
    ASSERT_TRUE(player->audiosource == source);
    // All rows run on the same player without a reset. PlayCount comes last on purpose of the
    // check: the four tracks before it leave loop on, so it has to turn the flag off itself.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.clip);
        r.op(*player);
        EXPECT_EQ(playing(), r.clip);
        EXPECT_EQ(source->loop, r.loop);
    }
}

TEST_F(MusicPlayer, ATrackCalledAgainStartsOverAndStopCountStopsMusicToo) {
    player->GamStar2();
    rt.frame(2.0);
    ASSERT_GT(source->position(), 1.0);
    // The count tells a real restart from a call that merely leaves the track running.
    unsigned plays = source->playCount();
    player->GamStar2();
    EXPECT_EQ(source->playCount(), plays + 1);
    EXPECT_DOUBLE_EQ(source->position(), 0.0);
    player->StopCount();
    EXPECT_EQ(playing(), "");
}

TEST_F(MusicPlayer, PauseThenResumeStartsTheClipOverWithItsLoopSetting) {
    player->GamStar1();
    rt.frame(2.0);
    player->OnPause();
    EXPECT_EQ(playing(), "");
    player->OnResume();
    EXPECT_EQ(playing(), "Track1");
    EXPECT_DOUBLE_EQ(source->position(), 0.0);
    EXPECT_TRUE(source->loop);
}

TEST_F(MusicPlayer, TheCutSceneTrackKeepsTheLoopSettingOfTheCallBefore) {
    player->GamStar();
    player->PlayCut();
    EXPECT_EQ(playing(), "Cut");
    EXPECT_TRUE(source->loop);
    // The second round starts from a clip that leaves loop off. With both outcomes seen, true
    // after GamStar and false after PlayCount, PlayCut cannot be setting the flag to a fixed
    // value.
    player->PlayCount();
    player->PlayCut();
    EXPECT_FALSE(source->loop);
}

TEST_F(MusicPlayer, WithTwoPlayersCallsGoToTheFirstOneCreated) {
    // Kept before add() runs, because add() overwrites source with the second player's.
    rt::AudioSource* first = source;
    AudioManagerBG& second = add("Music2");
    rt.frame(1.0 / 60);
    EXPECT_TRUE(AudioManagerBG::instance1234 == player);
    AudioManagerBG::instance1234->GamStar();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(second.audiosource->isPlaying());
    // When the first goes, the next one woken takes the place.
    rt.destroy(player->object());
    rt.frame(1.0 / 60);
    // The second player is still there, but it does not inherit the place: the reference stays
    // dead until another player wakes.
    EXPECT_FALSE(AudioManagerBG::instance1234.alive());
    AudioManagerBG& third = add("Music3");
    rt.frame(1.0 / 60);
    EXPECT_TRUE(AudioManagerBG::instance1234 == &third);
}
