/*
 * Checks the coroutine sequences that components start and the waits inside them. Stepper logs a
 * mark before its first wait and after each wait, so the size of its log tells how far it has
 * come. The tests advance time in frames of fixed length and count them, which turns each wait
 * into a number of frames. Where a sequence must be gone for good, the runtime's sequence count is
 * checked too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"

using namespace rt;

namespace {

constexpr double kStep = 1.0 / 60;

struct Stepper : Component {
    std::vector<std::string> log;
    // Read in the first step, which has run by the time startSequence returns, so a test may
    // change it between two starts.
    double firstWait = 1.0;
    bool useRealTime = false;
    bool gate = false;

    // The name is taken by value because the coroutine still uses it after it has been suspended;
    // a reference to the caller's temporary string would be dangling by then.
    Sequence steps(std::string name) {
        log.push_back(name + ":1");
        if (useRealTime) co_await Wait::real(firstWait);
        else co_await Wait::game(firstWait);
        log.push_back(name + ":2");
        co_await Wait::until([this] { return gate; });
        log.push_back(name + ":3");
    }
    void start() override { startSequence(steps("s")); }
};

class SequenceTest : public ::testing::Test {
protected:
    Runtime rt;
    Stepper& make() { return rt.createObject("O").addComponent<Stepper>(); }
    // Frames until the log reaches n entries (or limit).
    int framesUntil(Stepper& s, size_t n, int limit = 10000) {
        int f = 0;
        while (s.log.size() < n && f < limit) {
            rt.frame(kStep);
            ++f;
        }
        return f;
    }
};

} // namespace

TEST_F(SequenceTest, FirstStepRunsInsideTheStartCall) {
    struct Checker : Component {
        Stepper* s = nullptr;
        size_t seenAfterStart = 0;
        void start() override {
            s->start();
            seenAfterStart = s->log.size();
        }
    };
    auto& s = make();
    // Keeps the frame from calling start() on the Stepper itself, so the one logged entry can only
    // come from Checker's call.
    s.setEnabled(false);
    auto& c = rt.createObject("C").addComponent<Checker>();
    c.s = &s;
    rt.frame(kStep);
    EXPECT_EQ(c.seenAfterStart, 1u);
}

TEST_F(SequenceTest, GameSecondsWaitEndsAtTheFirstFrameWithEnoughTime) {
    auto& s = make();
    rt.frame(kStep); // start: step 1
    EXPECT_EQ(s.log.size(), 1u);
    // The frame that started the wait does not count towards it: 60 further frames of 1/60 s make
    // up the 1 s.
    EXPECT_EQ(framesUntil(s, 2), 60);
    s.gate = true;
    EXPECT_EQ(framesUntil(s, 3), 1);
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
    auto& game = make();
    auto& real = rt.createObject("R").addComponent<Stepper>();
    real.useRealTime = true;
    rt.frame(kStep);
    // Set only after both waits have begun. The 120 frames are 2 s of real time, enough for the
    // real wait of 1 s, after which the closed gate holds that sequence at two entries.
    rt.setTimeScale(0);
    for (int i = 0; i < 120; ++i) rt.frame(kStep);
    EXPECT_EQ(game.log.size(), 1u);
    EXPECT_EQ(real.log.size(), 2u);
}

TEST_F(SequenceTest, QuarterTimeScaleTakesFourTimesAsManyFrames) {
    auto& game = make();
    rt.frame(kStep);
    rt.setTimeScale(0.25);
    // Each frame adds 0.25/60 s of game time, so 1 s takes 240 frames.
    EXPECT_EQ(framesUntil(game, 2), 240);
}

TEST_F(SequenceTest, DeactivationEndsTheSequenceForGood) {
    auto& s = make();
    rt.frame(kStep);
    s.object().setActive(false);
    // With the gate open and 2 s of frames, a sequence that had survived would log more entries.
    s.gate = true;
    for (int i = 0; i < 120; ++i) rt.frame(kStep);
    s.object().setActive(true);
    for (int i = 0; i < 120; ++i) rt.frame(kStep);
    EXPECT_EQ(s.log, std::vector<std::string>{"s:1"});
    EXPECT_EQ(rt.sequenceCount(), 0u);
}

TEST_F(SequenceTest, DestroyEndsTheSequence) {
    auto& s = make();
    rt.frame(kStep);
    EXPECT_EQ(rt.sequenceCount(), 1u);
    rt.destroy(s.object());
    rt.frame(kStep);
    EXPECT_EQ(rt.sequenceCount(), 0u);
}

TEST_F(SequenceTest, SeveralRunSideBySide) {
    auto& s = make();
    s.setEnabled(false); // no sequence from start()
    rt.frame(kStep);
    s.firstWait = 0.5;
    s.startSequence(s.steps("a"));
    s.firstWait = 0.25;
    s.startSequence(s.steps("b"));
    EXPECT_EQ(rt.sequenceCount(), 2u);
    // The log already holds a:1 and b:1, so the third entry is the first wait to end: 0.25 s is 15
    // frames.
    EXPECT_EQ(framesUntil(s, 3), 15); // b's 0.25 s ends first
    EXPECT_EQ(s.log.back(), "b:2");
    // The 0.5 s wait takes 30 frames, and 15 of them have passed.
    EXPECT_EQ(framesUntil(s, 4), 15);
    EXPECT_EQ(s.log.back(), "a:2");
    s.gate = true;
    rt.frame(kStep);
    EXPECT_EQ(s.log.size(), 6u);
    EXPECT_EQ(rt.sequenceCount(), 0u);
}

TEST_F(SequenceTest, ASequenceMayDeactivateItsOwnObject) {
    struct Self : Component {
        int after = 0;
        Sequence run() {
            co_await Wait::game(0.1);
            object().setActive(false);
            ++after; // the step goes on to its end; the next wait never ends
            co_await Wait::game(0.1);
            ++after;
        }
        void start() override { startSequence(run()); }
    };
    auto& s = rt.createObject("S").addComponent<Self>();
    // Half a second is more than both waits of 0.1 s together, so a sequence that went on would
    // reach 2.
    for (int i = 0; i < 30; ++i) rt.frame(kStep);
    EXPECT_EQ(s.after, 1);
    EXPECT_EQ(rt.sequenceCount(), 0u);
}

TEST_F(SequenceTest, ExceptionInAStepReachesTheFrameCaller) {
    struct Thrower : Component {
        Sequence run() {
            co_await Wait::game(0.05);
            Ref<SceneObject> none;
            none->setActive(false);
        }
        void start() override { startSequence(run()); }
    };
    rt.createObject("T").addComponent<Thrower>();
    rt.frame(kStep);
    // Only 1/60 s of the 0.05 s wait has passed here. The wait needs about three frames, so the
    // throw falls in the loop below.
    EXPECT_NO_THROW(rt.frame(kStep));
    EXPECT_THROW(for (int i = 0; i < 3; ++i) rt.frame(kStep), FatalError);
}
