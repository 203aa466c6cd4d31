// The mode table against the game's real scenes: every row's level scene is in the scene list
// with as many levels as the row says, its unlock key is created at menu start, and its level
// selection is in the front-end scene, wired to MenuManager, with a button per level that the
// row's unlock key opens. A row that names something the scenes do not have fails here, by name.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "app/GameTypes.h"
#include "app/shell/Selection.h"
#include "frontend/BusStats.h"
#include "frontend/GarageCard.h"
#include "frontend/MenuManager.h"
#include "frontend/Modes.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Store.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneFiles.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

// A row in a failure message: its button.
static void PrintTo(const Mode& m, std::ostream* os) { *os << m.button; }

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kOpenUpTo = 3; // the unlock key the level buttons are checked against

class ModesTest : public ::testing::TestWithParam<Mode> {
protected:
    ModesTest() {
        registerAllTypes(registry);
        auto scenes = std::make_unique<rt::SceneFiles>(rt::SceneFiles::defaultRoot(), registry);
        files = scenes.get();
        rt.setSceneSource(std::move(scenes));
    }

    rt::TypeRegistry registry;
    rt::SceneFiles* files = nullptr;
    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
};

std::string Name(const ::testing::TestParamInfo<Mode>& info) { return info.param.button; }

TEST_P(ModesTest, ItsLevelSceneIsListedWithTheRowsLevelCount) {
    const Mode& m = GetParam();
    ASSERT_GE(files->indexOf(m.scene), 0) << m.button << ": its scene '" << m.scene << "' is not in scenes/scenes.json";
    std::unique_ptr<rt::Scene> scene = files->build(m.scene);
    // The level controller's own check of --level: the last level fits, one past it does not.
    EXPECT_EQ(shell::Selection::outOfRange(*scene, m.levelCount - 1, {}), "") << m.button;
    EXPECT_NE(shell::Selection::outOfRange(*scene, m.levelCount, {}), "")
        << m.button << ": its scene has more than " << m.levelCount << " levels";
}

TEST_P(ModesTest, ItsUnlockKeyAndLevelSelectionAreInTheFrontEnd) {
    const Mode& m = GetParam();
    rt.store().write(m.unlockKey, kOpenUpTo);
    rt.store().write(m.BestKey(1), 0);
    rt.store().write(m.BestKey(2), 75);
    rt.loadSceneNow("FrontEnd");
    rt.frame(kDt);
    for (const Mode& other : Modes::All())
        EXPECT_TRUE(rt.store().exists(other.unlockKey)) << other.unlockKey << " is not created at menu start";

    MenuManager* menu = rt.findObjectOfType<MenuManager>(true);
    ASSERT_NE(menu, nullptr);
    const rt::Ref<rt::SceneObject>& panel = menu->*m.levelPanelField;
    ASSERT_TRUE(panel.alive()) << m.button << ": MenuManager." << m.levelPanel << " is not set in the front end";
    EXPECT_EQ(panel->path(), std::string("Canvas/") + m.levelPanel);

    panel->setActive(true); // the level buttons read the unlock key when first shown
    rt.frame(kDt);
    for (int level = 0; level < m.levelCount; ++level) {
        rt::SceneObject* o = rt.find(panel->path() + "/" + std::to_string(level));
        rt::Button* button = o ? o->getComponent<rt::Button>() : nullptr;
        ASSERT_NE(button, nullptr) << m.button << ": no button for level " << level << " on " << panel->path();
        EXPECT_EQ(button->interactable, level <= kOpenUpTo)
            << m.button << " level " << level << ": its button does not follow " << m.unlockKey;
        rt::SceneObject* best = o->findChild("Best");
        ASSERT_TRUE(best && best->getComponent<rt::Text>()) << m.button << " level " << level << ": no Best label";
        const std::string shown = best->getComponent<rt::Text>()->text;
        EXPECT_EQ(shown, level == 1 || level == 2 ? m.bestText(level == 1 ? 0 : 75) : "")
            << m.button << " level " << level << ": its button does not show " << m.BestKey(level);
    }
}

// The garage's stats of each bus are the figures of the vehicle that bus is in the mode's level
// scene: bus k of the list drives the scene's k-th vehicle, or its only one (a course paints
// one bus for each garage bus).
TEST_P(ModesTest, ItsGarageCardShowsTheVehiclesItsLevelSceneDrives) {
    const Mode& m = GetParam();
    std::unique_ptr<rt::Scene> front = files->build("FrontEnd");
    MenuManager* menu = nullptr;
    front->forEachObject([&](rt::SceneObject& o) {
        if (auto* c = o.getComponent<MenuManager>()) menu = c;
    });
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->Card.alive()) << "MenuManager.Card is not set in the front end";
    const auto& buses = m.garage == GarageList::Route ? menu->CarSel : menu->CarSel1;
    const auto& stats = (*menu->Card).*m.garageStats;
    ASSERT_EQ(stats.size(), buses.size()) << m.button;

    std::unique_ptr<rt::Scene> level = files->build(m.scene);
    std::vector<rt::SceneObject*> vehicles;
    level->forEachObject([&](rt::SceneObject& o) {
        if (o.getComponent<rt::VehicleController>() && o.tag() == "Player") vehicles.push_back(&o);
    });
    ASSERT_TRUE(vehicles.size() == 1 || vehicles.size() == buses.size()) << m.button << ": " << vehicles.size();
    for (size_t k = 0; k < buses.size(); ++k) {
        SCOPED_TRACE(std::string(m.button) + " " + buses[k]->name());
        rt::SceneObject& v = *vehicles[vehicles.size() == 1 ? 0 : k];
        const auto& def = v.getComponent<rt::VehicleController>()->def();
        const BusStats& s = *stats[k];
        EXPECT_EQ(s.maxSpeedKmh, def.maxSpeedKmh);
        EXPECT_EQ(s.maxEngineForce, def.maxEngineForce);
        EXPECT_EQ(s.maxSteerAngle, def.maxSteerAngle);
        EXPECT_EQ(s.wheelBase, def.wheelBase);
        EXPECT_EQ(s.mass, v.getComponent<rt::RigidBody>()->mass);
        EXPECT_EQ(s.length, v.getComponent<rt::Collider>()->size.z);
    }
}

// A level start of the row shows the loading panel with the mode's own tip: how its engine
// starts (the player's on a route, by itself on the hurdle course, at GO on the coin run), in
// keys for a keyboard and in touches for a touch screen.
TEST_P(ModesTest, ItsLevelStartShowsTheModesOwnTip) {
    const Mode& m = GetParam();
    rt.loadSceneNow("FrontEnd");
    rt.frame(kDt);
    MenuManager* menu = rt.findObjectOfType<MenuManager>(true);
    ASSERT_NE(menu, nullptr);
    (menu->*m.levelPanelField)->setActive(true);
    rt.frame(kDt);
    rt::SceneObject* level0 = rt.find((menu->*m.levelPanelField)->path() + "/0");
    ASSERT_TRUE(level0 && level0->getComponent<rt::Button>()->click()) << m.button;
    rt.frame(kDt);
    ASSERT_TRUE(menu->Loading->activeInHierarchy()) << m.button;
    ASSERT_TRUE(menu->LoadingHint.alive()) << m.button;
    const std::string keys = menu->LoadingHint->text, touch = menu->LoadingHint->touchText;
    const std::string button = m.button;
    auto has = [](const std::string& t, const char* w) { return t.find(w) != std::string::npos; };
    if (button == "M1") {
        EXPECT_TRUE(has(keys, "E starts the engine")) << keys;
        EXPECT_TRUE(has(touch, "tap Engine")) << touch;
    } else if (button == "M2") {
        EXPECT_TRUE(has(keys, "starts by itself") && has(touch, "starts by itself")) << keys << " | " << touch;
    } else {
        EXPECT_TRUE(has(keys, "waits for GO") && has(touch, "waits for GO")) << keys << " | " << touch;
    }
    EXPECT_FALSE(button != "M1" && has(keys, "E starts")) << keys;
    for (const char* key : {"WASD", "Esc", "arrows", "press", "E starts", "F opens"})
        EXPECT_FALSE(has(touch, key)) << m.button << ": " << touch;
}

// What a level button shows of each mode's best, short enough for the button.
TEST(ModeBestsTest, EachModeSaysWhatItsBestMeasures) {
    EXPECT_EQ(Modes::Route().bestText(75), "1:15 left");
    EXPECT_EQ(Modes::Route().bestText(405), "6:45 left");
    EXPECT_EQ(Modes::Hurdle().bestText(1), "1 to spare");
    EXPECT_EQ(Modes::Coins().bestText(1), "1 coin");
    EXPECT_EQ(Modes::Coins().bestText(40), "40 coins");
    EXPECT_EQ(Modes::Route().BestKey(9), "BestTimeLeft9");
    EXPECT_EQ(Modes::Hurdle().BestKey(0), "BestHitsToSpare0");
    EXPECT_EQ(Modes::Coins().BestKey(3), "BestCoins3");
}

INSTANTIATE_TEST_SUITE_P(EveryRow, ModesTest, ::testing::ValuesIn(Modes::All()), Name);

} // namespace
