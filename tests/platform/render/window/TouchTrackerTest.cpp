#include <gtest/gtest.h>

#include <vector>

#include "platform/render/window/TouchTracker.h"

using namespace rt;

namespace {

struct Flags {
    int id;
    float x, y;
    bool began, moved, ended;
    bool operator==(const Flags& o) const {
        return id == o.id && x == o.x && y == o.y && began == o.began && moved == o.moved && ended == o.ended;
    }
};

std::vector<Flags> flags(const std::vector<RawInput::Touch>& touches) {
    std::vector<Flags> out;
    for (const RawInput::Touch& t : touches) out.push_back({t.id, t.x, t.y, t.began, t.moved, t.ended});
    return out;
}

} // namespace

TEST(TouchTrackerTest, EachFrameSaysWhatEveryFingerDidSinceTheLast) {
    TouchTracker t;
    EXPECT_TRUE(t.take().empty());

    t.begin(7, 10, 20);
    t.begin(3, 500, 400);
    EXPECT_EQ(flags(t.take()), (std::vector<Flags>{{7, 10, 20, true, false, false}, {3, 500, 400, true, false, false}}));
    // Still down, not moved: listed with no flags; a move to the same place is no move.
    t.move(3, 500, 400);
    EXPECT_EQ(flags(t.take()), (std::vector<Flags>{{7, 10, 20, false, false, false}, {3, 500, 400, false, false, false}}));

    t.move(7, 15, 25);
    t.move(7, 30, 40); // the frame keeps the last place
    t.end(3, 510, 400); // lifted elsewhere: moved and ended
    EXPECT_EQ(flags(t.take()), (std::vector<Flags>{{7, 30, 40, false, true, false}, {3, 510, 400, false, true, true}}));
    EXPECT_EQ(flags(t.take()), (std::vector<Flags>{{7, 30, 40, false, false, false}})); // the lifted one is gone
    EXPECT_TRUE(t.anyDown());
}

TEST(TouchTrackerTest, ATapWithinOneFrameAndAnIdUsedAgainAreTouchesOfTheirOwn) {
    TouchTracker t;
    t.begin(1, 100, 100);
    t.end(1, 100, 100);
    t.begin(1, 300, 300); // the same id at once again: a second finger, not the first one back
    EXPECT_EQ(flags(t.take()), (std::vector<Flags>{{1, 100, 100, true, false, true}, {1, 300, 300, true, false, false}}));
    EXPECT_EQ(flags(t.take()), (std::vector<Flags>{{1, 300, 300, false, false, false}}));
}

TEST(TouchTrackerTest, MissedStartsAndCancelsStillGiveWholeTouches) {
    TouchTracker t;
    t.move(4, 50, 60); // its start was never heard
    t.end(5, 70, 80);
    EXPECT_EQ(flags(t.take()), (std::vector<Flags>{{4, 50, 60, true, false, false}, {5, 70, 80, true, false, true}}));
    t.begin(4, 55, 60); // already down: a move
    t.begin(6, 1, 2);
    t.cancelAll();
    EXPECT_FALSE(t.anyDown());
    EXPECT_EQ(flags(t.take()), (std::vector<Flags>{{4, 55, 60, false, true, true}, {6, 1, 2, true, false, true}}));
    EXPECT_TRUE(t.take().empty());
}
