// The garage's card: the stats a bus's vehicle figures give, and the card following the bus on
// display, its ownership and the saved selection, in the mode the garage serves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestScene.h"
#include "frontend/BusStats.h"
#include "platform/core/Store.h"

namespace {

// The route buses' own figures, and the ends of each scale.
TEST(BusStatsTest, StatsComeFromTheVehicleFigures) {
    // Expected values sit beside the raw figures they come from. The four real buses pin the
    // middle of each scale, and the last two rows push the figures far past both ends.
    struct Case {
        const char* bus;
        float speed, force, steer, wheelBase, mass, length;
        int acceleration, handling, seats;
    };
    const std::vector<Case> cases = {
        {"CityBus", 70, 42000, 34, 6.0f, 11000, 12.0f, 8, 5, 44},
        {"MidiBus", 78, 32000, 36, 4.6f, 7500, 9.0f, 9, 6, 32},
        {"Coach", 85, 52000, 32, 7.0f, 14000, 13.5f, 7, 4, 52},
        {"Shuttle", 72, 24000, 38, 3.9f, 5200, 7.5f, 9, 8, 24},
        {"no engine, no lock, no room", 1, 0, 0, 20, 1000, 2, 1, 1, 0},
        {"all engine, all lock", 300, 1e6f, 90, 0.5f, 1, 40, 10, 10, 184},
    };
    // Top speed is the vehicle figure unchanged, while acceleration and handling must stay within
    // 1 to 10 however extreme the force, mass or steering lock. The shares must not pass 1 even at
    // 300 km/h or 184 seats, because the card multiplies its bar width by them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bus);
        BusStats s;
        s.maxSpeedKmh = c.speed;
        s.maxEngineForce = c.force;
        s.maxSteerAngle = c.steer;
        s.wheelBase = c.wheelBase;
        s.mass = c.mass;
        s.length = c.length;
        EXPECT_EQ(s.TopSpeed(), c.speed);
        EXPECT_EQ(s.Acceleration(), c.acceleration);
        EXPECT_EQ(s.Handling(), c.handling);
        EXPECT_EQ(s.Capacity(), c.seats);
        EXPECT_GE(s.TopSpeedShare(), 0);
        EXPECT_LE(s.TopSpeedShare(), 1);
        EXPECT_LE(s.CapacityShare(), 1);
    }
}

class GarageCardTest : public ::testing::Test, public MenuTestScene {
protected:
    void press(const std::string& name) {
        click([name](MenuManager& m) { m.MainMenuFunc(name); });
    }
    void browse(const char* way) {
        click([way](MenuManager& m) { m.CarSelFun(way); });
        // Runs frames until the camera arrives. The cap of 600 ends the loop if a glide never
        // finishes, so the test then fails on the card's text instead of hanging.
        for (int i = 0; i < 600 && menu->Gliding(); ++i) rt.frame(kDt);
    }
    std::string shownCard() const {
        return card->BusName->text + " | " + card->Mark->text + " | " + card->Values[0]->text;
    }
};

TEST_F(GarageCardTest, TheCardFollowsTheBusOnDisplayItsOwnershipAndTheSelection) {
    // Exactly the Coach's price, so the later Buy succeeds and leaves nothing over.
    rt.store().write("Cash", 8000);
    start();
    press("Play");
    press("M1");
    EXPECT_EQ(shownCard(), "CityBus | Selected | 60 km/h") << "bus 0 is what a level drives before any Select";
    browse("Right");
    EXPECT_EQ(shownCard(), "Coach | For sale | 70 km/h");
    // 70 km/h fills 0.7 of the bar, so the speed scale is full at 100 km/h.
    EXPECT_FLOAT_EQ(card->Bars[0]->rect.w, card->BarWidth * 0.7f);
    click([](MenuManager& m) { m.Selection1("Buy"); });
    EXPECT_EQ(shownCard(), "Coach | Owned | 70 km/h");
    click([](MenuManager& m) { m.Selection1("Select"); });
    // Select moved on to the level panel, and Back from there leads to the mode panel. M1
    // therefore enters the garage afresh and has to find the Coach through the saved selection.
    press("Back");
    press("M1");
    EXPECT_EQ(shownCard(), "Coach | Selected | 70 km/h");
    browse("Left");
    EXPECT_EQ(shownCard(), "CityBus | Owned | 60 km/h");
}

// The courses share their buses but not their vehicles; a changed figure shows at once.
TEST_F(GarageCardTest, EachModeShowsItsOwnVehicleAndAChangedFigureShows) {
    start();
    press("Play");
    press("M2");
    browse("Right");
    EXPECT_EQ(shownCard(), "Hover | For sale | 70 km/h");
    press("Back");
    press("M3");
    EXPECT_EQ(shownCard(), "Racer | Selected | 62 km/h");
    // Changed while the Racer is on display, after the garage has opened, so the card must take
    // the Hover's figures when it shows that bus. M2's Hover keeps its own entry and its 70 km/h.
    card->Stats2[1]->maxSpeedKmh = 95;
    card->Stats2[1]->length = 15;
    browse("Right");
    EXPECT_EQ(shownCard(), "Hover | For sale | 95 km/h");
    EXPECT_EQ(card->Values[3]->text, "60 seats");
    // A length of 15 gives 60 seats, which fills the capacity bar exactly.
    EXPECT_FLOAT_EQ(card->Bars[3]->rect.w, card->BarWidth);
}

} // namespace
