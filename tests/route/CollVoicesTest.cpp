/*
 * Checks the player of the spoken prompts, which has one audio source. Each prompt replaces what
 * is playing and starts from the beginning, while stopp and RResume pause it and carry on. The
 * fixture installs a scene with one player and runs a frame, after which the tests reach that
 * player through Inst. Time moves only when step is called, 30 frames being half a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/media/AudioSource.h"
#include "route/CollVoices.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
const char* const kClipNames[] = {"Left", "Right", "Straight", "LetsGo", "Pick", "Drop"};

// A voice player whose six prompts each last 2 s.
CollVoices& addVoices(rt::Scene& s, const std::string& name) {
    rt::SceneObject& o = s.createRoot(name);
    o.addComponent<rt::AudioSource>();
    auto& v = o.addComponent<CollVoices>();
    for (const char* clip : kClipNames) {
        // A second player added to the same scene shares the clips already there. The cast fits
        // because the search asks for the AudioClip kind.
        rt::Asset* existing = s.findAsset(rt::AudioClip::kAssetKind, clip);
        v.cli.emplace_back(existing ? static_cast<rt::AudioClip*>(existing)
                                    : &s.addAsset(std::make_unique<rt::AudioClip>(clip, 2.0)));
    }
    return v;
}

class CollVoicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = std::make_unique<rt::Scene>("GamePlay");
        addVoices(*scene, "Voices");
        rt.installScene(std::move(scene));
        // Gives the player a frame to start before a test uses Inst.
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.frame(kDt);
    }
    rt::AudioSource& source() { return *rt.find("Voices")->getComponent<rt::AudioSource>(); }
    std::string playing() {
        rt::AudioSource& s = source();
        // A paused or finished source reads as an empty name, and the clip is checked to be alive
        // before its name is read.
        return s.isPlaying() && s.clip.alive() ? s.clip->name() : "";
    }

    rt::Runtime rt;
};

struct PromptCase {
    void (CollVoices::*prompt)();
    const char* clip;
};

TEST_F(CollVoicesTest, EachPromptPlaysItsOwnClipFromTheStartCuttingOffTheOneBefore) {
    const PromptCase prompts[] = {{&CollVoices::LeftVoiceOver, "Left"},         {&CollVoices::RightVoiceOver, "Right"},
                                  {&CollVoices::StraightVoiceOver, "Straight"}, {&CollVoices::LetsGoVoiceOver, "LetsGo"},
                                  {&CollVoices::PickVoiceOver, "Pick"},         {&CollVoices::DropVoiceOver, "Drop"}};
    ASSERT_TRUE(CollVoices::Inst.alive());
    for (const PromptCase& p : prompts) {
        step(30); // the one before is half-way through
        (*CollVoices::Inst.*p.prompt)();
        EXPECT_EQ(playing(), p.clip);
        // No frame has run since the prompt, so the position must be exactly 0.
        EXPECT_EQ(source().position(), 0.0) << p.clip;
    }
}

TEST_F(CollVoicesTest, TwoPromptsInOneFrameOnlyTheSecondIsHeard) {
    CollVoices::Inst->LeftVoiceOver();
    CollVoices::Inst->DropVoiceOver();
    step();
    EXPECT_EQ(playing(), "Drop");
    // One frame after both calls, the position is one frame in: the second prompt began at 0 and
    // took nothing over from the first.
    EXPECT_NEAR(source().position(), kDt, 1e-9);

    step(30);
    CollVoices::Inst->DropVoiceOver(); // the same prompt again starts over
    EXPECT_EQ(source().position(), 0.0);
}

TEST_F(CollVoicesTest, StopAndResumeKeepThePlaceAndANewPromptDropsThePausedOne) {
    CollVoices& v = *CollVoices::Inst;
    v.PickVoiceOver();
    step(30);
    v.stopp();
    // Read after the pause, then compared exactly once 30 more frames have passed, so a paused
    // clip that crept on would show.
    double at = source().position();
    EXPECT_EQ(playing(), "");
    step(30);
    v.RResume();
    EXPECT_EQ(playing(), "Pick");
    EXPECT_EQ(source().position(), at);

    v.stopp();
    // A new prompt during a pause must also clear the paused state, or the old place would still
    // be there to resume.
    v.RightVoiceOver();
    EXPECT_EQ(playing(), "Right");
    EXPECT_EQ(source().position(), 0.0);
    EXPECT_FALSE(source().isPaused());
}

TEST_F(CollVoicesTest, ResumeWithNothingPausedReplaysTheLastPromptAndNothingBeforeAnyPrompt) {
    CollVoices::Inst->RResume();
    step();
    EXPECT_EQ(playing(), "") << "no prompt played yet";

    CollVoices::Inst->LetsGoVoiceOver();
    // 180 frames are 3 s, one second past the end of the clip.
    step(180); // the 2 s prompt has ended
    ASSERT_EQ(playing(), "");
    CollVoices::Inst->RResume();
    EXPECT_EQ(playing(), "LetsGo");
    EXPECT_EQ(source().position(), 0.0);
}

TEST_F(CollVoicesTest, TheFirstPlayerOfASceneIsTheOneUsedAndAReloadedSceneBringsItsOwn) {
    // A Ref rather than a plain pointer, so that it can still be asked whether the player is alive
    // after its scene has been replaced.
    rt::Ref<CollVoices> first = CollVoices::Inst;
    CollVoices& second = addVoices(rt.activeScene(), "MoreVoices");
    // Lets the second player start up, which must leave Inst as it is.
    step();
    EXPECT_TRUE(CollVoices::Inst == first);
    second.LeftVoiceOver(); // it found its own source all the same
    EXPECT_TRUE(rt.find("MoreVoices")->getComponent<rt::AudioSource>()->isPlaying());
    EXPECT_EQ(playing(), "");

    auto again = std::make_unique<rt::Scene>("GamePlay");
    CollVoices& fresh = addVoices(*again, "Voices");
    rt.installScene(std::move(again));
    step();
    // The old player goes with its scene, and that leaves Inst free for the new one.
    EXPECT_FALSE(first.alive());
    EXPECT_TRUE(CollVoices::Inst == &fresh);
}

} // namespace
