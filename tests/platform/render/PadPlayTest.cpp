// The game played with a gamepad alone, on the real scenes, through the window's own path for
// the pad: InputMapper makes keys of its buttons, ButtonFocus gives them to the buttons. From
// the main menu to a route level's first seconds with no pointer: A is "Play", the first press
// on the mode selection puts the focus on mode 1 and the next presses it, A is "Select" in the
// garage, A takes the focus to level 1 and presses it, A is the opening panel's "Start", then
// A starts the engine (no panel is up any more) and Start pauses the level.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/shell/Options.h"
#include "app/shell/Session.h"
#include "platform/adnetworks/AdDisplay.h"
#include "platform/core/Runtime.h"
#include "platform/render/ui/AdOverlay.h"
#include "platform/render/ui/ButtonFocus.h"
#include "platform/render/window/InputMapper.h"
#include "platform/render/window/RawInput.h"
#include "platform/store/PlayerStore.h"
#include "platform/vehicle/VehicleController.h"

using namespace rt;

namespace {

class PadPlayTest : public ::testing::Test {
protected:
    PadPlayTest() {
        shell::Session::registerTypes();
        options.program = shell::Options::Program::Window;
        options.scene = "FrontEnd";
        options.dataDir = data.path(); // names the progress, which is a new player's and kept nowhere
        session = std::make_unique<shell::Session>(options, notices, *store);
        session->loadFirstScene();
    }

    Runtime& rt() { return session->runtime(); }

    // One frame in which the pad's `button` went down, as the window hands it on: to a shown ad
    // (its own keys for the pad), else through InputMapper to the buttons.
    void press(const std::string& button) {
        RawInput raw;
        raw.gamepad = true;
        raw.gamepadPressed = {button};
        AdDisplay* ads = rt().findSystem<AdDisplay>();
        std::vector<std::string> keys;
        if (ads && ads->interstitial().shown) keys.push_back(AdOverlay::padKey(button));
        else keys = InputMapper::apply(raw, 1, rt().input(), true, ButtonFocus::worksButtons(rt())).buttonKeys;
        for (const std::string& k : keys) focus.press(rt(), k);
        run(1.0 / 60);
    }

    // Frames of 1/60 s; a full-screen ad that comes up is closed with the pad's B.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (AdDisplay* ads = rt().findSystem<AdDisplay>(); ads && ads->interstitial().shown)
                focus.press(rt(), AdOverlay::padKey("B"));
            rt().frame(1.0 / 60);
        }
    }

    bool shown(const std::string& path) {
        SceneObject* o = rt().activeScene().find(path);
        return o && o->activeInHierarchy();
    }

    TempDir data;
    std::unique_ptr<PlayerStore> store = PlayerStore::none();
    shell::Options options;
    std::ostringstream notices;
    std::unique_ptr<shell::Session> session;
    ButtonFocus focus;
};

} // namespace

TEST_F(PadPlayTest, FromTheMainMenuIntoARouteLevelWithNoPointer) {
    run(0.5);
    ASSERT_TRUE(shown("Canvas/MainCanvas"));
    press("A"); // "Play" answers Enter
    run(0.2);
    ASSERT_TRUE(shown("Canvas/ModePanal"));
    press("A"); // nothing answers Enter here: the focus comes to the first mode
    EXPECT_TRUE(shown("Canvas/ModePanal"));
    press("A");
    run(0.2);
    ASSERT_TRUE(shown("Canvas/CarSelection")) << "mode 1 was not pressed";
    press("A"); // "Select"
    run(0.2);
    ASSERT_TRUE(shown("Canvas/LevelPanel"));
    press("Down"); // the d-pad also brings the focus, to level 1
    press("A");
    run(7); // the level loads 6 s after its button
    ASSERT_EQ(rt().activeScene().name(), "GamePlay");

    ASSERT_TRUE(ButtonFocus::worksButtons(rt())) << "the opening panel is up";
    press("A"); // "Start"
    run(0.2);
    EXPECT_FALSE(shown("Canvas/InstructionPanel"));
    EXPECT_FALSE(ButtonFocus::worksButtons(rt()));
    press("A"); // now the engine
    run(3);
    VehicleController* bus = VehicleController::findPlayer(rt());
    ASSERT_NE(bus, nullptr);
    EXPECT_TRUE(bus->engineRunning());

    press("Start");
    run(0.2);
    EXPECT_TRUE(shown("Canvas/PausedPanel"));
    EXPECT_TRUE(ButtonFocus::worksButtons(rt()));
}
