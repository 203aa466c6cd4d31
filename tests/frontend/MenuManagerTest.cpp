#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "frontend/MenuManager.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "platform/core/Store.h"

namespace {

// A front-end scene with the two garage lists; the menu starts when the scene is installed.
class MenuStartTest : public ::testing::Test {
protected:
    void startMenu() {
        auto scene = std::make_unique<rt::Scene>("Menu");
        rt::SceneObject& garage = scene->createRoot("Garage");
        auto& menu = scene->createRoot("MenuManager").addComponent<MenuManager>();
        for (const char* name : {"CityBus", "Coach", "Double", "Artic"})
            menu.CarSel.emplace_back(&garage.addChild(name));
        for (const char* name : {"Racer", "Hover", "Rocket"}) menu.CarSel1.emplace_back(&garage.addChild(name));
        menu.M1 = menu.M3 = true; // as a scene file could leave them
        rt.installScene(std::move(scene));
        this->menu = &menu;
    }

    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
    MenuManager* menu = nullptr;
};

TEST_F(MenuStartTest, AnEmptyStoreGetsItsDefaultsAndTheFirstBusOfEachListIsOwned) {
    rt.setTimeScale(0);
    startMenu();
    rt::Store& s = rt.store();
    const std::map<std::string, int> expected = {
        {"LevelsUnlocked", 0}, {"LevelsUnlocked1", 0}, {"LevelsUnlocked2", 0}, {"CO", 0},
        {"Cash", 0},           {"CityBusIsUnLock", 1}, {"CoachIsUnLock", 0},   {"DoubleIsUnLock", 0},
        {"ArticIsUnLock", 0},  {"RacerIsUnLock", 1},   {"HoverIsUnLock", 0},   {"RocketIsUnLock", 0}};
    for (const auto& [key, value] : expected) {
        EXPECT_TRUE(s.exists(key)) << key;
        EXPECT_EQ(s.read(key), value) << key;
    }
    for (const char* key : {"Cars_no", "Cars_no1", "Levels_no", "isNext", "isNext1", "isNext2", "StartScroll"})
        EXPECT_FALSE(s.exists(key)) << key;
    EXPECT_DOUBLE_EQ(rt.time().timeScale(), 1.0);
    EXPECT_FALSE(menu->M1 || menu->M2 || menu->M3);
}

TEST_F(MenuStartTest, SavedValuesSurviveExceptThatTheFirstBusesAreOwnedAgain) {
    rt::Store& s = rt.store();
    const std::map<std::string, int> saved = {{"LevelsUnlocked", 4}, {"LevelsUnlocked2", 2}, {"CO", 1},
                                              {"Cash", 12500},       {"CoachIsUnLock", 1},   {"CityBusIsUnLock", 0},
                                              {"RacerIsUnLock", 0},  {"isNext", 1}};
    for (const auto& [key, value] : saved) s.write(key, value);
    startMenu();
    EXPECT_EQ(s.read("LevelsUnlocked"), 4);
    EXPECT_EQ(s.read("LevelsUnlocked1"), 0);
    EXPECT_EQ(s.read("LevelsUnlocked2"), 2);
    EXPECT_EQ(s.read("CO"), 1);
    EXPECT_EQ(s.read("Cash"), 12500);
    EXPECT_EQ(s.read("CoachIsUnLock"), 1);
    EXPECT_EQ(s.read("CityBusIsUnLock"), 1);
    EXPECT_EQ(s.read("RacerIsUnLock"), 1);
    EXPECT_EQ(s.read("isNext"), 1) << "the menu's own start deals with the one-shot flags";
}

} // namespace
