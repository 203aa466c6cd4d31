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
#include "frontend/MenuManager.h"
#include "frontend/Modes.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Store.h"
#include "platform/scene/SceneFiles.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"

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
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, ModesTest, ::testing::ValuesIn(Modes::All()), Name);

} // namespace
