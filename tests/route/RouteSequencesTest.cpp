// The pick-up, drop-off and refuelling sequences: their steps, their waits and their lengths.
#include <gtest/gtest.h>

#include "route/RouteWorld.h"

namespace {

constexpr double kEps = 1e-6;
constexpr double kFrame = RouteWorld::kStep;

// An empty list passes for either value, so callers check the size first where that matters.
bool allActive(const std::vector<rt::Ref<rt::SceneObject>>& list, bool active) {
    for (auto& o : list)
        if (o->activeSelf() != active) return false;
    return true;
}

} // namespace

TEST(PickUp, OnePickStepsFromHoldingTheBusToReleasingIt) {
    RouteWorld w(3);
    rt::SceneObject& go = *w.cpm->Go[3];
    // A reference to the manager's own list, so the checks below see it as the sequence leaves it.
    auto& waiting = w.cpm->Pess1;
    ASSERT_EQ(waiting.size(), 2u);

    const double t0 = w.now();
    w.enter(w.volume("Pick"));
    EXPECT_TRUE(w.busLocked());
    EXPECT_FALSE(w.controls->activeSelf());
    EXPECT_TRUE(w.flicker->activeSelf());

    auto since = [&](double t) { return t - t0; };
    // Times up to the door button count from the entry. The bus must land exactly on the marker,
    // which is why the positions are compared without a tolerance.
    EXPECT_NEAR(since(w.runUntil([&] { return w.bus->transform().localPosition() == go.transform().localPosition(); })),
                1.0, kEps);
    EXPECT_NEAR(w.bus->transform().localEulerAngles().y, go.transform().localEulerAngles().y, 1e-3);
    EXPECT_NEAR(since(w.runUntil([&] { return !w.flicker->activeSelf(); })), 2.0, kEps);
    // The flicker ends at 2 s, the camera changes 0.25 s later and the door view follows after
    // another second, which gives 3.25 s.
    EXPECT_NEAR(since(w.runUntil([&] { return w.pickCam->activeSelf(); })), 2.25, kEps);
    EXPECT_FALSE(w.driveCam->activeSelf());
    EXPECT_NEAR(since(w.runUntil([&] { return w.doorCam->activeSelf(); })), 3.25, kEps);
    EXPECT_FALSE(w.pickCam->activeSelf());
    EXPECT_TRUE(w.doorButton->activeSelf());

    // Nothing moves on until the door button is pressed.
    w.runFor(2);
    EXPECT_FALSE(w.doorOpen());
    w.gm->DooorOpen();
    const double pressed = w.now();
    // The sequence looks at the button flag once per frame, so the door opens one frame after the
    // press.
    EXPECT_NEAR(w.runUntil([&] { return w.doorOpen(); }) - pressed, kFrame, kEps);
    // The press is used up here. Left set, it would open the door at the next pick-up without
    // anyone pressing.
    EXPECT_FALSE(w.gm->ButtonPressed);

    // From here on times count from the open door: 5 s to the first passenger, 0.5 s after each of
    // the two starts, then 12 s of walking, so the first one is hidden at 5 + 1 + 12 = 18 s.
    const double opened = w.now();
    EXPECT_NEAR(w.runUntil([&] { return w.walker(*waiting[0]).MoveToward; }) - opened, 5.0, kEps);
    EXPECT_TRUE(w.pickCam->activeSelf());
    EXPECT_FALSE(w.doorCam->activeSelf());
    EXPECT_FALSE(waiting[0]->child(0).activeSelf());
    EXPECT_FALSE(w.walker(*waiting[1]).MoveToward);
    EXPECT_NEAR(w.runUntil([&] { return w.walker(*waiting[1]).MoveToward; }) - opened, 5.5, kEps);

    // 12 s after the last start the chase camera is back and the passengers go, 0.1 s apart.
    EXPECT_NEAR(w.runUntil([&] { return !waiting[0]->activeSelf(); }) - opened, 18.0, kEps);
    EXPECT_TRUE(w.driveCam->activeSelf());
    EXPECT_FALSE(w.pickCam->activeSelf());
    EXPECT_TRUE(waiting[1]->activeSelf());
    // A wait of 0.1 s follows each hidden passenger, so the second goes at 18.1 s and the seated
    // group appears at 18.2 s.
    EXPECT_NEAR(w.runUntil([&] { return !waiting[1]->activeSelf(); }) - opened, 18.1, kEps);
    EXPECT_NEAR(w.runUntil([&] { return w.cpm->LevelPessenger[3]->activeSelf(); }) - opened, 18.2, kEps);
    EXPECT_TRUE(allActive(waiting, false));
    // The door closes 1 s after the seated group appears, with the bus still held.
    EXPECT_NEAR(w.runUntil([&] { return !w.doorOpen(); }) - opened, 19.2, kEps);
    EXPECT_TRUE(w.busLocked());
    // Two more seconds pass before the release, so the bus cannot drive off while the door is
    // closing.
    EXPECT_NEAR(w.runUntil([&] { return w.controls->activeSelf(); }) - opened, 21.2, kEps);
    EXPECT_EQ(w.body->constraints(), unsigned(rt::RigidBody::None));
    EXPECT_EQ(w.lastPrompt(), "pick");
    EXPECT_EQ(w.rt.sequenceCount(), 0u);
}

TEST(PickUp, LengthIsFixedWaitsPlusPassengersPlusTheDoorButton) {
    struct Row {
        bool second;  // OnePick1 instead of OnePick
        int waiting;
        double press; // seconds into the door-button wait; < 0: pressed before the bus arrived
    };
    // Both kinds of pick-up run once with nobody waiting, which leaves only the fixed waits, and
    // once with passengers and a late press.
    const Row rows[] = {{false, 0, -1}, {false, 3, 1.5}, {true, 0, -1}, {true, 2, 4}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.second ? "OnePick1" : "OnePick") + " with " + std::to_string(r.waiting));
        RouteWorld w(7, {.waiting = r.waiting});
        // The flag is set before the sequence starts, so the door-button wait finds it already
        // there.
        if (r.press < 0) w.gm->ButtonPressed = true;
        const double t0 = w.now();
        w.enter(w.volume(r.second ? "Pick1" : "Pick"));
        double b = 0;
        if (r.press >= 0) {
            // The wait for the button begins at 3.25 s, so press counts from that point.
            w.runFor(3.25 + r.press);
            w.gm->DooorOpen();
            b = r.press;
        }
        const double length = w.runUntil([&] { return w.controls->activeSelf(); }) - t0;
        // For OnePick this is 3.25 s to the door wait, then 5, 12, 1 and 2 s, together 23.25;
        // OnePick1 is 1 s shorter. Each passenger adds 0.5 s to start and 0.1 s to hide. With
        // three waiting and a press at 1.5 s the length is 23.25 + 1.8 + 1.5 = 26.55 s plus one
        // frame, and that frame is spent even when the button was pressed beforehand.
        const double fixed = r.second ? 22.25 : 23.25;
        // The flag is tested once per frame, so the button costs at most one frame more than b.
        EXPECT_NEAR(length, fixed + 0.6 * r.waiting + b + kFrame, kEps);
        EXPECT_FALSE(w.gm->ButtonPressed);
    }
}

TEST(PickUp, SecondStopLevelsShowTheirSecondGroupAndSeats) {
    struct Row {
        int level;
        int editorPCount1;
        int group;      // the Pessenger1 entry that boards
        bool seatsShown; // seats 2 and 3 after the second pick-up
    };
    // In levels 7 and 8 the value set beforehand is the wrong group, so the sequence has to choose
    // the right one itself. Level 3 keeps the 1 it was given.
    const Row rows[] = {{7, 1, 0, true}, {8, 0, 1, true}, {3, 1, 1, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        RouteWorld w(r.level);
        rt::SceneObject& seated = *w.cpm->LevelPessenger[r.level];
        w.cpm->PCount1 = r.editorPCount1;

        // The first pick-up shows the seated group; in 7 and 8 without seats 2 and 3.
        w.gm->ButtonPressed = true;
        // With the button already pressed, the first pick-up runs through to the end without
        // stopping at the door.
        w.enter(w.volume("Pick"));
        w.runUntil([&] { return w.controls->activeSelf(); });
        EXPECT_TRUE(seated.activeSelf());
        const bool secondStopLevel = r.level == 7 || r.level == 8;
        // In level 3 all four seats show at once; in 7 and 8 only seats 0 and 1 do, leaving 2 and
        // 3 for the second group.
        for (size_t s = 0; s < 4; ++s) EXPECT_EQ(seated.child(s).activeSelf(), !secondStopLevel || s < 2) << s;

        rt::SceneObject& group = *w.cpm->Pessenger1[r.group];
        w.enter(w.volume("Pick1"));
        // The second pick-up reaches its door wait at 3.25 s as well, so the group is checked
        // while the door is still closed.
        w.runFor(3.25);
        EXPECT_FALSE(group.activeSelf()); // its passengers appear only when the door opens
        w.gm->DooorOpen();
        w.runFor(kFrame);
        // The group number is settled by the time the door opens, since it decides which
        // passengers are shown and listed in Pess2.
        EXPECT_EQ(w.cpm->PCount1, r.group);
        EXPECT_TRUE(group.activeSelf());
        ASSERT_EQ(w.cpm->Pess2.size(), group.childCount());
        EXPECT_EQ(w.cpm->Pess2[0].get(), &group.child(0));

        w.runUntil([&] { return w.controls->activeSelf(); });
        // Level 3 still has these seats shown from its first pick-up; the other two levels get
        // them now.
        for (size_t s = 2; s < 4; ++s) EXPECT_EQ(seated.child(s).activeSelf(), r.seatsShown || !secondStopLevel) << s;
        EXPECT_TRUE(w.walker(group.child(0)).MoveToward); // boarded (the test walkers never arrive)
        EXPECT_FALSE(group.child(0).activeSelf());
        EXPECT_FALSE(w.doorOpen());
    }
}

TEST(DropOff, OneDropLengthPromptAndWhatItLeavesBehind) {
    // An empty group must still let the sequence finish, with only the time per passenger missing.
    for (int seated : {0, 4}) {
        SCOPED_TRACE(std::to_string(seated) + " seated");
        RouteWorld w(5, {.seated = seated});
        rt::SceneObject& group = *w.cpm->LevelPessenger[5];
        group.setActive(true); // as a finished pick-up leaves it
        w.runFor(kFrame);
        const double t0 = w.now();
        w.enter(w.volume("Drop"));
        EXPECT_TRUE(w.busLocked());
        EXPECT_TRUE(w.flicker->activeSelf());

        // The same opening as a pick-up: the bus is moved under the flicker, and the camera and
        // the prompt follow at 2.25 s.
        EXPECT_NEAR(w.runUntil([&] { return w.lastPrompt() == "drop"; }) - t0, 2.25, kEps);
        EXPECT_TRUE(w.pickCam->activeSelf());
        EXPECT_FALSE(w.driveCam->activeSelf());
        EXPECT_EQ(w.bus->transform().localPosition(), w.cpm->Stop[5]->transform().localPosition());
        // The door opens by itself 1 s later; a drop-off does not wait for the button.
        EXPECT_NEAR(w.runUntil([&] { return w.doorOpen(); }) - t0, 3.25, kEps);
        ASSERT_EQ(w.cpm->LP1.size(), size_t(seated));
        if (seated > 0) {
            EXPECT_NEAR(w.runUntil([&] { return w.walker(*w.cpm->LP1[0]).MoveToward1; }) - t0, 8.25, kEps);
            // The first passenger starts 5 s after the door opens and the others follow 0.5 s
            // apart, so the fourth starts at 8.25 + 3 * 0.5 = 9.75 s.
            EXPECT_NEAR(w.runUntil([&] { return w.walker(*w.cpm->LP1[3]).MoveToward1; }) - t0, 9.75, kEps);
        }
        // 3.25 s to the door, 5 s to the first start, 0.5 s after each passenger and 10 s at the
        // end. Four seated passengers give 20.25 s.
        EXPECT_NEAR(w.runUntil([&] { return w.gm->isComp; }) - t0, 18.25 + 0.5 * seated, kEps);
        EXPECT_EQ(w.body->constraints(), unsigned(rt::RigidBody::None));
        // The body is released but the controls stay hidden, and the camera and the door are left
        // as they were, because the level is over.
        EXPECT_FALSE(w.controls->activeSelf());
        EXPECT_TRUE(w.pickCam->activeSelf());
        EXPECT_TRUE(w.doorOpen());
    }
}

TEST(DropOff, BeforeAnyPickUpThePassengersStayPutAndTheLevelStillCompletes) {
    RouteWorld w(5);
    rt::SceneObject& group = *w.cpm->LevelPessenger[5];
    rt::Vec3 where = group.child(0).transform().position();
    const double t0 = w.now();
    w.enter(w.volume("Drop"));
    // The group was never shown, yet its four passengers still count towards the length, so this
    // also ends at 20.25 s.
    EXPECT_NEAR(w.runUntil([&] { return w.gm->isComp; }) - t0, 18.25 + 0.5 * 4, kEps);
    EXPECT_FALSE(group.activeSelf());
    EXPECT_EQ(group.child(0).transform().position(), where);
}

TEST(PetrolPump, HoldsTheBusWaitsForTheEngineOffAndRefuels) {
    struct Row {
        double engineOff; // seconds into the engine-off wait; < 0: switched off earlier in the level
    };
    for (const Row r : {Row{-1}, Row{3}}) {
        SCOPED_TRACE(r.engineOff);
        RouteWorld w(4);
        // Stands for an engine switched off before the pump was reached; the wait then lasts a
        // single frame.
        if (r.engineOff < 0) w.gm->TOfE = true;
        const double t0 = w.now();
        rt::SceneObject& pump = w.volume("Pump");
        w.enter(pump);
        // The pump holds the bus by making its body kinematic, and checks below show it is still
        // so at the end.
        EXPECT_TRUE(w.body->isKinematic());
        EXPECT_TRUE(w.flicker->activeSelf());
        // The controls stay shown while the engine is still to be switched off, and go once the
        // flag is seen.
        EXPECT_TRUE(w.controls->activeSelf());
        w.runFor(1);
        EXPECT_EQ(w.bus->transform().localPosition(), w.cpm->Stop[4]->transform().localPosition());
        // The bus is in place by 1 s, and the request to switch off follows at 2.25 s with the
        // start button enabled.
        EXPECT_NEAR(w.runUntil([&] { return w.turnOff->activeSelf(); }) - t0, 2.25, kEps);
        EXPECT_TRUE(w.startButton->isEnabled());
        double b = 0;
        if (r.engineOff >= 0) {
            w.runFor(r.engineOff);
            EXPECT_TRUE(w.turnOff->activeSelf());
            // Set directly, as no vehicle or hook takes part in this test.
            w.gm->TOfE = true;
            b = r.engineOff;
        }
        // The flag is tested once per frame: the next frame goes on.
        EXPECT_NEAR(w.runUntil([&] { return !w.turnOff->activeSelf(); }) - t0, 2.25 + b + kFrame, kEps);
        EXPECT_FALSE(w.controls->activeSelf());
        // The pump appears 0.5 s after the request is taken away, so with the engine off at 3 s it
        // shows at 5.75 s plus one frame.
        EXPECT_NEAR(w.runUntil([&] { return w.fuelPump->activeSelf(); }) - t0, 2.75 + b + kFrame, kEps);
        EXPECT_TRUE(w.fuelAnim->isEnabled());
        // Refuelling lasts 15 s: 2.75 + 15 = 17.75 s, to which the wait for the engine and one
        // frame are added.
        EXPECT_NEAR(w.runUntil([&] { return w.gm->isComp; }) - t0, 17.75 + b + kFrame, kEps);
        EXPECT_FALSE(w.fuelPump->activeSelf());
        EXPECT_TRUE(w.body->isKinematic());
        EXPECT_TRUE(w.startButton->isEnabled());
    }
}

TEST(PetrolPump, SecondEntryRunsASecondRefuellingAndTheLevelCompletesOnce) {
    RouteWorld w(4);
    // With the flag already set, neither of the two sequences stops to wait for the engine.
    w.gm->TOfE = true;
    rt::SceneObject& pump = w.volume("Pump");
    w.enter(pump);
    w.runFor(0.5);
    w.enter(pump);
    EXPECT_EQ(w.rt.sequenceCount(), 2u);
    // The second sequence began 0.5 s after the first, so it is still running when the first
    // completes the level and then reaches the end itself.
    w.runUntil([&] { return w.rt.sequenceCount() == 0; });
    EXPECT_TRUE(w.gm->isComp);
    // 5000 is what one completion pays in this level, so paying twice would show as a larger
    // total.
    EXPECT_EQ(w.rt.store().read("Cash"), 5000);
}
