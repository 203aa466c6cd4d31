// A shared garage bus shows the look of the mode the garage serves, and a scene that pairs its
// modes and looks wrongly stops with a message naming the object.
#include <gtest/gtest.h>

#include <string>

#include "MenuTestScene.h"
#include "frontend/GarageLook.h"
#include "platform/core/FatalError.h"

namespace {

class GarageLookTest : public ::testing::Test, public MenuTestScene {
protected:
    // Each shared bus gets a look for the hurdle course and one for the coin course, the first
    // shown, as the front-end builder makes them.
    void dress(bool pairedWrongly = false) {
        for (auto& bus : menu->CarSel1) {
            auto& look = bus->addComponent<GarageLook>();
            look.Menu = menu;
            look.Modes = {"M2", "M3"};
            look.Looks.emplace_back(&bus->addChild("LookM2"));
            if (!pairedWrongly) look.Looks.emplace_back(&bus->addChild("LookM3"));
            if (!pairedWrongly) look.Looks.back()->setActive(false);
        }
    }
    void press(const std::string& name) {
        click([name](MenuManager& m) { m.MainMenuFunc(name); });
    }
    // Which look of shared bus k is shown: "M2", "M3", "both" or "none".
    std::string shown(size_t k) {
        const rt::SceneObject& bus = *menu->CarSel1[k];
        bool m2 = bus.child(0).activeSelf(), m3 = bus.child(1).activeSelf();
        return m2 && m3 ? "both" : m2 ? "M2" : m3 ? "M3" : "none";
    }
};

TEST_F(GarageLookTest, EachCourseModeShowsItsOwnLookOfTheBusOnDisplay) {
    start();
    dress();
    press("Play");
    press("M3");
    EXPECT_EQ(shown(0), "M3") << "in the frame the garage opened";
    click([](MenuManager& m) { m.CarSelFun("Right"); });
    EXPECT_EQ(shown(1), "M3");
    press("Back");
    press("M2");
    EXPECT_EQ(shown(0), "M2");
    press("Back");
    press("M1"); // the route garage: the shared buses' looks stay as they were
    EXPECT_EQ(shown(0), "M2");
}

TEST_F(GarageLookTest, ModesWithoutALookEachAreNamed) {
    start();
    dress(true);
    press("Play");
    try {
        press("M2");
        FAIL() << "no error";
    } catch (const rt::FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("GarageLook of 'Showroom/Racer': 2 Modes for 1 Looks"), std::string::npos)
            << e.what();
    }
}

} // namespace
