// Set-up of the bus's route component, its entry dispatch, heading test, gates and collisions.
#include <gtest/gtest.h>

#include <map>

#include "levels/LevelEnd.h"
#include "route/RouteWorld.h"

namespace {
// Slack for rounding in summed frame times; it is far below one 0.05 s frame, so being a frame
// early or late still fails.
constexpr double kEps = 1e-6;
} // namespace

TEST(RouteSetUp, ShowsTheLevelsMarkersAndWaitingPassengers) {
    struct Row {
        int level;
        bool firstStop; // waiting group and "Go" marker shown
        int secondStop; // Go1 entry shown, -1 none
    };
    // Of these levels only 7 and 8 have a second stop, and its entry is the level less 7: 0 for
    // level 7, 1 for level 8.
    const Row rows[] = {{0, false, -1}, {1, true, -1}, {6, false, -1}, {7, true, 0}, {8, true, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        RouteWorld w(r.level);
        CheckPointManager& c = *w.cpm;
        EXPECT_EQ(c.PCount, r.level);
        EXPECT_EQ(c.LevelPess, r.level);
        EXPECT_FALSE(c.check);
        for (int l = 0; l < RouteWorld::kLevels; ++l) {
            EXPECT_EQ(c.Stop[l]->activeSelf(), l == r.level) << l;
            EXPECT_EQ(c.Go[l]->activeSelf(), r.firstStop && l == r.level) << l;
            EXPECT_EQ(c.Pessenger[l]->activeSelf(), r.firstStop && l == r.level) << l;
            EXPECT_FALSE(c.LevelPessenger[l]->activeSelf()) << l;
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(c.Go1[i]->activeSelf(), i == r.secondStop) << i;
            EXPECT_FALSE(c.Pessenger1[i]->activeSelf()) << i;
        }
        // Pess1 holds the waiting passengers in child order, two being the default group size in
        // RouteWorldOptions, and stays empty on a level with no first stop.
        ASSERT_EQ(c.Pess1.size(), r.firstStop ? 2u : 0u);
        for (size_t i = 0; i < c.Pess1.size(); ++i) EXPECT_EQ(c.Pess1[i].get(), &c.Pessenger[r.level]->child(i));
    }
}

TEST(RouteDispatch, HeadingTestAtItsLimits) {
    struct Row {
        const char* tag;
        float angle; // degrees between the bus's and the volume's forward axes
        bool fires;
    };
    // The limits themselves still fire: 20 degrees for Finish and the turn tags, 10 for Straight.
    // Right at -20 shows that a turn to the other side counts by its size.
    const Row rows[] = {
        {"Finish", 19.9f, true},  {"Finish", 20, true},   {"Finish", 20.1f, false}, {"Finish", 180, false},
        {"Left", 19.9f, true},    {"Left", 20, true},     {"Left", 20.1f, false},   {"Right", -20, true},
        {"Right", 25, false},     {"Straight", 9.9f, true}, {"Straight", 10, true}, {"Straight", 10.1f, false},
        {"Straight", 15, false},
    };
    const std::map<std::string, std::string> prompts = {{"Left", "left"}, {"Right", "right"}, {"Straight", "straight"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tag) + " at " + std::to_string(r.angle));
        RouteWorld w(0);
        // A volume turned away from zero makes sure the angle is taken between the two headings
        // and not from the world axes: at 20 degrees the bus's own yaw is 57.
        const float volumeYaw = 37;
        rt::SceneObject& v = w.volume(r.tag, volumeYaw);
        w.bus->transform().setLocalEulerAngles({0, volumeYaw + r.angle, 0});
        // Compared as a difference, so a clip played during the world's first frame would not
        // count.
        unsigned playsBefore = w.voice->playCount();
        w.enter(v);
        if (std::string(r.tag) == "Finish") {
            EXPECT_EQ(w.rt.sequenceCount(), r.fires ? 1u : 0u);
            EXPECT_EQ(w.path->Count, r.fires ? 1 : 0);
            EXPECT_EQ(w.controls->activeSelf(), !r.fires);
        } else {
            EXPECT_EQ(w.voice->playCount(), playsBefore + (r.fires ? 1 : 0));
            if (r.fires) {
                EXPECT_EQ(w.lastPrompt(), prompts.at(r.tag));
            }
            EXPECT_EQ(w.path->Count, 0);
        }
    }
}

TEST(RouteDispatch, FinishRefusedBackwardsEndsTheLevelWhenEnteredTheRightWay) {
    RouteWorld w(0, {.chainTags = {"CheckPoint", "Finish"}});
    w.enter(*w.chain[0]);
    w.rt.frame(RouteWorld::kStep);
    rt::SceneObject& finish = *w.chain[1];
    // Neither checkpoint is ever rotated, so the bus's yaw is the angle itself: 25 is past the
    // limit of 20, and the 5 used below is within it.
    w.bus->transform().setLocalEulerAngles({0, 25, 0});
    w.enter(finish);
    // Twice the 1.5 s that a completion takes, so one started by the refused entry would have
    // shown by now.
    w.runFor(3);
    EXPECT_FALSE(w.gm->isComp);
    EXPECT_TRUE(w.controls->activeSelf());

    w.bus->transform().setLocalEulerAngles({0, 5, 0});
    double t0 = w.now();
    w.enter(finish);
    EXPECT_TRUE(w.busLocked());
    EXPECT_FALSE(w.controls->activeSelf());
    EXPECT_NEAR(w.runUntil([&] { return w.gm->isComp; }) - t0, 1.5, kEps);
    EXPECT_TRUE(w.completePanel->activeSelf());
    // The finish is the last checkpoint: it stays, and the bus stays held.
    EXPECT_TRUE(finish.activeSelf());
    EXPECT_EQ(w.path->Count, 1);
    EXPECT_TRUE(w.busLocked());
}

TEST(RouteDispatch, TurnMarkerPlaysItsPromptOnEveryEntry) {
    RouteWorld w(0);
    rt::SceneObject& left = w.volume("Left");
    w.enter(left);
    w.runFor(0.5);
    w.enter(left);
    EXPECT_EQ(w.voice->playCount(), 2u);
    EXPECT_EQ(w.lastPrompt(), "left");
}

TEST(RouteDispatch, PickVolumesStartTheirPickUpAndAdvanceTheChain) {
    struct Row {
        const char* tag;
        bool setsCheck;
        const char* marker; // where step 2 puts the bus
    };
    // Level 7 is used because both a Go and a Go1 marker are shown there. They lie at (70, 0, 20)
    // and (70, 0, 30), so a bus put at the wrong one fails the position check.
    for (const Row& r : {Row{"Pick", true, "Go"}, Row{"Pick1", false, "Go1"}}) {
        SCOPED_TRACE(r.tag);
        RouteWorld w(7);
        rt::SceneObject& v = w.volume(r.tag);
        w.enter(v);
        EXPECT_EQ(w.cpm->check, r.setsCheck);
        EXPECT_EQ(w.path->Count, 1);
        EXPECT_FALSE(w.controls->activeSelf());
        EXPECT_TRUE(w.flicker->activeSelf());
        w.runFor(1);
        EXPECT_EQ(w.bus->transform().localPosition(), w.rt.findWithTag(r.marker)->transform().localPosition());
    }
}

TEST(RouteDispatch, DropVolumeIsDeactivatedAtOnceAndStartsOneDropOff) {
    RouteWorld w(0);
    rt::SceneObject& drop = w.volume("Drop");
    w.enter(drop);
    EXPECT_FALSE(drop.activeSelf());
    EXPECT_EQ(w.rt.sequenceCount(), 1u);
    // A drop-off leaves the checkpoint chain where it was, unlike the pick-ups above.
    EXPECT_EQ(w.path->Count, 0);
    EXPECT_TRUE(w.busLocked());
}

TEST(RouteGates, OpenExactlyWhileTheBusIsInTheirVolumes) {
    RouteWorld w(0);
    rt::SceneObject& open = w.volume("OPEN");
    rt::SceneObject& open1 = w.volume("OPEN1");
    w.stay(open);
    w.stay(open1);
    // OPEN works gates 0 and 1 and OPEN1 gate 2; leaving OPEN below must therefore close the first
    // two and leave the third alone.
    for (int g = 0; g < 5; ++g) EXPECT_EQ(w.gateOpen(g), g <= 2) << g;

    w.leave(open);
    w.stay(open1);
    for (int g = 0; g < 5; ++g) EXPECT_EQ(w.gateOpen(g), g == 2) << g;

    w.stay(w.volume("OPEN2"));
    w.stay(w.volume("OPEN3"));
    EXPECT_TRUE(w.gateOpen(3));
    EXPECT_TRUE(w.gateOpen(4));
    w.leave(open1);
    EXPECT_FALSE(w.gateOpen(2));
}

TEST(RouteCollisions, DamageFailsTheLevelWhileAPickUpGoesOnToItsEnd) {
    RouteWorld w(2);
    w.enter(w.volume("Pick"));
    w.runFor(4);
    w.collide(w.volume("Damage"));
    EXPECT_TRUE(w.gm->isFail);
    EXPECT_TRUE(w.failedPanel->activeSelf());
    EXPECT_EQ(w.gm->FailedReason->text, LevelEnd::kDamage) << "the panel says why";
    w.gm->DooorOpen();
    // runUntil gives -1 if the controls, hidden since the pick-up began, are not back within its
    // 120 s limit, so a positive time proves the sequence ended despite the failure.
    EXPECT_GT(w.runUntil([&] { return w.controls->activeSelf(); }), 0);
    EXPECT_EQ(w.lastPrompt(), "pick");
    EXPECT_FALSE(w.gm->isComp);
}

TEST(RouteCollisions, PassengerReactionNeedsPassengersOnBoardAndShowsOneForOneSecond) {
    RouteWorld w(2);
    // Counts the shown members instead of naming one, so the test holds whichever of the three is
    // picked.
    auto shown = [&] {
        int n = 0;
        for (auto& m : w.gm->PesMode) n += m->activeSelf();
        return n;
    };
    rt::SceneObject& bump = w.volume("PesMode1");
    w.collide(bump);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(w.rt.sequenceCount(), 0u);

    // Set by hand in place of a whole pick-up, which sets the same flag when a Pick volume is
    // entered.
    w.cpm->check = true;
    double t0 = w.now();
    w.collide(bump);
    EXPECT_EQ(shown(), 1);
    EXPECT_NEAR(w.runUntil([&] { return shown() == 0; }) - t0, 1.0, kEps);
}

TEST(RouteCollisions, OverlappingReactionsOnOneMemberHideItEarly) {
    // With a single member both reactions have to pick the same one.
    RouteWorld w(2, {.pesModes = 1});
    w.cpm->check = true;
    rt::SceneObject& bump = w.volume("PesMode1");
    rt::SceneObject& member = *w.gm->PesMode[0];
    double t0 = w.now();
    w.collide(bump);
    w.runFor(0.5);
    w.collide(bump);
    EXPECT_TRUE(member.activeSelf());
    // The first reaction hides the member it picked 1 s after its own start, although the
    // second one showed it only 0.5 s ago.
    EXPECT_NEAR(w.runUntil([&] { return !member.activeSelf(); }) - t0, 1.0, kEps);
    // The second reaction began at 0.5 s and ends at 1.5 s; after this wait it is 2 s, so both
    // have run out.
    w.runFor(1);
    EXPECT_FALSE(member.activeSelf());
    EXPECT_EQ(w.rt.sequenceCount(), 0u);
}
