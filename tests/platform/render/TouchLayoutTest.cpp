// The touch controls on a phone lying down (16:9 and 19.5:9) against every widget of the real
// scenes: a route, a hurdle and a coin level and the front end, loaded as the game loads them.
// Rectangles only, no drawing: every panel, button, text and image a scene has, shown now or
// not, must lie clear of the controls, and so must the HUD's dashboard.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/shell/Options.h"
#include "app/shell/Session.h"
#include "platform/core/Runtime.h"
#include "platform/render/ui/Hud.h"
#include "platform/render/ui/TouchControls.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Widget.h"

using namespace rt;
using Shown = TouchControls::Shown;

namespace {

struct Named {
    std::string name;
    Rect rect; // reference pixels
};

void collect(SceneObject& o, const std::string& path, std::vector<Named>& out) {
    std::string here = path + "/" + o.name();
    for (Widget* w : o.getComponents<Widget>()) {
        // A layer over the whole screen (the loading screen, a flash) covers the controls as it
        // covers everything else; it is not a place they could keep clear of.
        if (w->rect.w * w->rect.h >= 0.8f * kReferenceWidth * kReferenceHeight) continue;
        out.push_back({here, w->rect});
    }
    for (size_t i = 0; i < o.childCount(); ++i) collect(o.child(i), here, out);
}

struct SceneCase {
    const char* name;
    const char* scene;
    int level;
    Shown shown;
};

const SceneCase kScenes[] = {
    {"route", "GamePlay", 2, Shown::Driving},
    {"hurdle", "SampleScene1", 0, Shown::Driving},
    {"coin", "SampleScene2", 0, Shown::Driving},
    {"front_end", "FrontEnd", 0, Shown::Menu},
};

// The surfaces: 16:9 at the reference size and a phone's, and two 19.5:9 phones.
struct Surface {
    float w, h;
};
const Surface kSurfaces[] = {{1280, 720}, {1920, 1080}, {1560, 720}, {2340, 1080}};

class TouchLayoutTest : public ::testing::TestWithParam<SceneCase> {};

std::string str(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "]";
    return s.str();
}

} // namespace

TEST_P(TouchLayoutTest, TheControlsKeepClearOfTheHudAndEveryWidgetOfTheScene) {
    const SceneCase& c = GetParam();
    TempDir data;
    shell::Session::registerTypes();
    shell::Options options;
    options.program = shell::Options::Program::Window;
    options.scene = c.scene;
    options.level = c.level;
    options.bus = 0;
    options.dataDir = data.path();
    std::ostringstream notices;
    std::unique_ptr<PlayerStore> store = PlayerStore::none(); // a new player's progress, kept nowhere
    shell::Session session(options, notices, *store);
    session.loadFirstScene();
    Runtime& rt = session.runtime();
    for (int i = 0; i < 30; ++i) rt.frame(1.0 / 60); // what the level builds at its start is there

    std::vector<Named> widgets;
    for (Scene* s : {&rt.activeScene(), &rt.persistentScene()})
        for (size_t i = 0; i < s->rootCount(); ++i) collect(s->root(i), "", widgets);
    ASSERT_GT(widgets.size(), 5u) << "the scene's UI was not found";
    if (c.shown == Shown::Driving) widgets.push_back({"HUD dashboard", Hud::kDashboardRect});

    for (Surface s : kSurfaces) {
        SCOPED_TRACE(std::to_string(int(s.w)) + "x" + std::to_string(int(s.h)));
        UiLayout layout(s.w, s.h);
        std::vector<TouchControls::Item> items = TouchControls::layout(s.w, s.h, c.shown);
        ASSERT_EQ(items.size(), c.shown == Shown::Driving ? 6u : 1u);
        for (size_t i = 0; i < items.size(); ++i) {
            const Rect& r = items[i].rect;
            std::string name = TouchControls::label(items[i].control);
            // On the screen, large enough for a thumb (about 10 mm: 96 px of a 720-pixel high
            // screen), and clear of each other.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= s.w && r.y + r.h <= s.h) << name << " " << str(r);
            EXPECT_GE(std::min(r.w, r.h), TouchControls::kMinSide * s.h / kReferenceHeight) << name;
            for (size_t j = i + 1; j < items.size(); ++j)
                EXPECT_FALSE(r.overlaps(items[j].rect)) << name << " and " << TouchControls::label(items[j].control);
            for (const Named& w : widgets)
                EXPECT_FALSE(r.overlaps(layout.toSurface(w.rect))) << name << " " << str(r) << " covers " << w.name << " "
                                                                   << str(w.rect);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TouchLayoutTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneCase>& i) { return std::string(i.param.name); });
