// The layout of the real scenes' widgets (a route, a hurdle and a coin level and the front end,
// loaded as the game loads them) against what lies over them, rectangle by rectangle, no
// drawing: every panel, button, text and image a scene has, shown now or not, and the HUD
// must lie clear of the touch controls on a phone lying down (16:9 and 19.5:9), and of the
// banners the game shows, on those screens and on a phone held upright; no button of a panel
// may lie under a button of the full-screen ad. At a phone's sizes every button and text of
// every panel and of the HUD takes its touch size (UiZoom) and every text lies inside its
// button or label, measured with the font the UI draws with.
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ads/ADManager.h"
#include "app/shell/Options.h"
#include "app/shell/Session.h"
#include "platform/adnetworks/AdDisplay.h"
#include "platform/core/Runtime.h"
#include "platform/render/ui/AdOverlay.h"
#include "platform/render/ui/GuideHud.h"
#include "platform/render/ui/Hud.h"
#include "platform/render/ui/ImGuiLayer.h"
#include "platform/render/ui/TextFit.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/render/ui/UiZoom.h"
#include "platform/render/ui/TouchControls.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

using namespace rt;
using Shown = TouchControls::Shown;

namespace {

struct Named {
    std::string name;
    Rect rect; // reference pixels
    bool panelButton = false; // a button on a panel
};

bool onPanel(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (!p->getComponents<Panel>().empty()) return true;
    return false;
}

void collect(SceneObject& o, const std::string& path, std::vector<Named>& out) {
    std::string here = path + "/" + o.name();
    for (Widget* w : o.getComponents<Widget>()) {
        // A layer over the whole screen (the loading screen, a flash) covers the controls as it
        // covers everything else; it is not a place they could keep clear of.
        if (w->rect.w * w->rect.h >= 0.8f * kReferenceWidth * kReferenceHeight) continue;
        out.push_back({here, w->rect, dynamic_cast<Button*>(w) && onPanel(o)});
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

// The surfaces: 16:9 at the reference size and a phone's, and two 19.5:9 phones; for the
// banners also a 19.5:9 phone held upright (844 x 390 CSS pixels at a pixel ratio of 2).
struct Surface {
    float w, h;
};
const Surface kSurfaces[] = {{1280, 720}, {1920, 1080}, {1560, 720}, {2340, 1080}};
const Surface kUpright{780, 1688};

// A scene as the window shows it, after its first half second.
class SceneUi {
public:
    explicit SceneUi(const SceneCase& c) {
        shell::Session::registerTypes();
        shell::Options options;
        options.program = shell::Options::Program::Window;
        options.scene = c.scene;
        options.level = c.level;
        options.bus = 0;
        options.dataDir = data_.path();
        session_ = std::make_unique<shell::Session>(options, notices_, *store_);
        session_->loadFirstScene();
        run(0.5); // what the level builds at its start is there
    }
    Runtime& rt() { return session_->runtime(); }
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) rt().frame(1.0 / 60);
    }
    // Every widget of the running scenes, shown now or not.
    std::vector<Named> widgets() {
        std::vector<Named> out;
        for (Scene* s : {&rt().activeScene(), &rt().persistentScene()})
            for (size_t i = 0; i < s->rootCount(); ++i) collect(s->root(i), "", out);
        return out;
    }

private:
    TempDir data_;
    std::ostringstream notices_;
    std::unique_ptr<PlayerStore> store_ = PlayerStore::none(); // a new player's progress, kept nowhere
    std::unique_ptr<shell::Session> session_;
};

class TouchLayoutTest : public ::testing::TestWithParam<SceneCase> {};

std::string str(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "]";
    return s.str();
}

} // namespace

TEST_P(TouchLayoutTest, TheControlsKeepClearOfTheHudAndEveryWidgetOfTheScene) {
    const SceneCase& c = GetParam();
    SceneUi scene(c);
    std::vector<Named> widgets = scene.widgets();
    ASSERT_GT(widgets.size(), 5u) << "the scene's UI was not found";
    if (c.shown == Shown::Driving) {
        widgets.push_back({"HUD dashboard", Hud::kDashboardRect});
        widgets.push_back({"HUD guidance", GuideHud::kPlateRect});
        widgets.push_back({"HUD wrong way", GuideHud::kWrongWayRect});
    }

    for (Surface s : kSurfaces) {
        SCOPED_TRACE(std::to_string(int(s.w)) + "x" + std::to_string(int(s.h)));
        UiLayout layout(s.w, s.h);
        std::vector<TouchControls::Item> items = TouchControls::layout(s.w, s.h, c.shown);
        ASSERT_EQ(items.size(), c.shown == Shown::Driving ? 7u : 1u);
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

// The banners the game shows (the top one while driving, the two top corners with the menus and
// the panels) all at once, through the facade as the game asks for them: each keeps its band,
// and the scene's widgets, the HUD and the touch controls, laid out in what is left, lie clear
// of every banner. The full-screen ad's buttons lie where no panel has a button.
TEST_P(TouchLayoutTest, TheUiKeepsClearOfTheBannersAndThePanelsOfTheFullScreenAdsButtons) {
    const SceneCase& c = GetParam();
    SceneUi scene(c);
    Runtime& rt = scene.rt();
    scene.run(2); // the primary network is ready and its banners have ads
    Ref<ADManager> ads = ADManager::Instance(rt);
    ASSERT_TRUE(ads.alive()) << "the scene has no ad facade";
    ads->ShowSmartTopBanner();
    ads->ShowBannerTopLeftSmall();
    ads->ShowBannerTopRightSmall();
    const AdDisplay& display = rt.system<AdDisplay>();
    ASSERT_EQ(display.banners().size(), 3u) << "the banners did not show";

    std::vector<Named> widgets = scene.widgets();
    if (c.shown == Shown::Driving) {
        widgets.push_back({"HUD dashboard", Hud::kDashboardRect});
        widgets.push_back({"HUD guidance", GuideHud::kPlateRect});
        widgets.push_back({"HUD wrong way", GuideHud::kWrongWayRect});
    }

    std::vector<Surface> surfaces(std::begin(kSurfaces), std::end(kSurfaces));
    surfaces.push_back(kUpright);
    for (Surface s : surfaces) {
        SCOPED_TRACE(std::to_string(int(s.w)) + "x" + std::to_string(int(s.h)));
        const UiLayout layout = AdOverlay::layout(&display, s.w, s.h);
        std::vector<Named> covering;
        for (const AdDisplay::Banner& b : display.banners()) {
            const Rect r = AdOverlay::bannerRect(b, s.w, s.h);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= s.w + 0.01f && r.y + r.h <= s.h + 0.01f) << b.slot << " " << str(r);
            covering.push_back({"banner " + b.slot, r});
            // The key list shows without touch controls only.
            EXPECT_FALSE(r.overlaps(layout.toSurface(Hud::keyHelpRect()))) << b.slot << " covers the key list";
        }
        if (s.w > s.h) {
            for (const TouchControls::Item& i : TouchControls::layout(s.w, s.h, c.shown, layout)) {
                covering.push_back({TouchControls::label(i.control), i.rect});
                for (const AdDisplay::Banner& b : display.banners())
                    EXPECT_FALSE(i.rect.overlaps(AdOverlay::bannerRect(b, s.w, s.h))) << TouchControls::label(i.control);
            }
        }
        for (const Named& cover : covering)
            for (const Named& w : widgets)
                EXPECT_FALSE(cover.rect.overlaps(layout.toSurface(w.rect)))
                    << cover.name << " " << str(cover.rect) << " covers " << w.name << " " << str(w.rect);
    }
    for (const Named& w : widgets) {
        if (!w.panelButton) continue;
        for (const Rect& ad : {AdOverlay::kCloseButton, AdOverlay::kLearnMoreButton, AdOverlay::kErrorButton})
            EXPECT_FALSE(ad.overlaps(w.rect)) << "the ad's button " << str(ad) << " lies on " << w.name;
    }
}

namespace {

// The game's fonts in an ImGui atlas of their own, built without a window, to measure with.
class Fonts {
public:
    Fonts() {
        ImGui::CreateContext();
        ImGuiLayer::loadFonts(regular_, bold_);
        ImGui::GetIO().Fonts->Build();
    }
    ~Fonts() { ImGui::DestroyContext(); }
    TextFit fit() const { return TextFit(regular_, bold_); }

private:
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
};

// A screen the game is played on: its size in pixels, its pixels per CSS pixel, and whether it
// is touched (a phone) or worked with a mouse. The phones are 19.5:9 ones whose shorter side is
// 360 or 390 CSS pixels, lying down and one held upright.
struct Screen {
    float w, h, ratio;
    bool touch;
};
const Screen kScreens[] = {{1280, 720, 1, false}, {1920, 1080, 1, false}, {1560, 720, 2, true},
                           {2340, 1080, 3, true}, {1688, 780, 2, true},   {780, 1688, 2, true}};

void collectAll(SceneObject& o, std::vector<Widget*>& out) {
    for (Widget* w : o.getComponents<Widget>()) out.push_back(w);
    for (size_t i = 0; i < o.childCount(); ++i) collectAll(o.child(i), out);
}

} // namespace

// Every panel of the scene (shown now or not) and its HUD, with the game's banners shown, as
// each screen lays them out: every button's label and every text's words inside their
// rectangles at the size they are drawn at, measured with the font; everything on the screen
// and clear of the banners; on a phone every button at least 44 CSS pixels a side and every
// text at least 14 CSS pixels, and the touch controls clear of every grown widget and their
// words inside them.
TEST_P(TouchLayoutTest, EveryWidgetTakesItsTouchSizeAndEveryTextFitsItsBox) {
    const SceneCase& c = GetParam();
    SceneUi scene(c);
    Runtime& rt = scene.rt();
    scene.run(2);
    Ref<ADManager> ads = ADManager::Instance(rt);
    ASSERT_TRUE(ads.alive());
    ads->ShowSmartTopBanner();
    ads->ShowBannerTopLeftSmall();
    ads->ShowBannerTopRightSmall();
    const AdDisplay& display = rt.system<AdDisplay>();
    ASSERT_EQ(display.banners().size(), 3u);
    Fonts fonts;
    const TextFit fit = fonts.fit();
    std::vector<Widget*> widgets;
    for (Scene* s : {&rt.activeScene(), &rt.persistentScene()})
        for (size_t i = 0; i < s->rootCount(); ++i) collectAll(s->root(i), widgets);
    ASSERT_GT(widgets.size(), 5u);
    // A level button's best, as wide as it comes (a new player has none yet).
    for (Widget* w : widgets)
        if (auto* t = dynamic_cast<Text*>(w); t && t->object().name() == "Best" && t->text.empty()) t->text = "9:59 left";

    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(int(s.w)) + "x" + std::to_string(int(s.h)) + " at " + std::to_string(int(s.ratio)));
        const UiLayout layout = AdOverlay::layout(&display, s.w, s.h);
        UiZoom& zoom = rt.system<UiZoom>();
        zoom.set(s.touch, s.ratio, layout.scale());
        // One CSS pixel in reference pixels: what the minimum sizes are measured in.
        const float css = s.ratio / layout.scale();
        if (s.touch) {
            EXPECT_NEAR(zoom.minTarget(), UiZoom::kMinTargetCss * css, 1e-3);
            EXPECT_NEAR(zoom.minText(), UiZoom::kMinTextCss * css, 1e-3);
        }
        if (s.touch && TouchControls::upright(s.w, s.h)) {
            // Upright, a phone shows the "turn your phone" screen over everything, in words
            // large enough on the plain fit.
            const UiLayout plain(s.w, s.h);
            EXPECT_GE(TouchControls::kTurnPhoneTextSize * plain.scale() / s.ratio, UiZoom::kMinTextCss);
            continue;
        }
        std::vector<Named> placed;
        for (Widget* w : widgets) {
            const std::string name = w->object().path();
            const Rect r = zoom.rect(*w);
            if (r.w * r.h < 0.8f * kReferenceWidth * kReferenceHeight) placed.push_back({name, r});
            if (auto* t = dynamic_cast<Text*>(w); t && t->text.empty() && t->touchText.empty()) continue; // draws nothing
            EXPECT_TRUE(r.x >= -0.01f && r.y >= -0.01f && r.x + r.w <= kReferenceWidth + 0.01f && r.y + r.h <= kReferenceHeight + 0.01f)
                << name << " " << str(r) << " is off the screen";
            if (auto* b = dynamic_cast<Button*>(w)) {
                const float size = UiRenderer::labelSize(*b, r, fit, &zoom);
                EXPECT_TRUE(fit.fits(TextFit::labelBox(r), b->label, size, true))
                    << name << ": \"" << b->label << "\" at " << size << " spills out of " << str(r);
                if (s.touch) {
                    EXPECT_GE(std::min(r.w, r.h) + 0.01f, zoom.minTarget()) << name << " " << str(r) << " is too small to tap";
                    EXPECT_GE(size + 0.01f, zoom.minText()) << name << ": \"" << b->label << "\" at " << size;
                }
            } else if (auto* t = dynamic_cast<Text*>(w)) {
                const std::string& words = UiRenderer::shownText(*t, s.touch);
                const float size = UiRenderer::textSize(*t, &zoom);
                EXPECT_TRUE(fit.fits(r, words, size, UiRenderer::boldText(*t)))
                    << name << ": \"" << words << "\" at " << size << " spills out of " << str(r);
                if (s.touch) EXPECT_GE(size + 0.01f, zoom.minText()) << name << ": \"" << words << "\" at " << size;
            }
        }
        // Groups grow apart: widgets of two groups that lie apart as authored lie apart grown,
        // but for a panel with buttons, which is up over everything else (a menu, the pause),
        // and what lies on a layer over the whole screen (the loading panel).
        auto modal = [](const Widget& w) {
            for (const SceneObject* o = &w.object(); o; o = o->parent())
                for (const Panel* p : o->getComponents<Panel>())
                    if (p->rect.w * p->rect.h >= 0.8f * kReferenceWidth * kReferenceHeight) return true;
            const SceneObject* g = UiZoom::groupOf(w);
            if (!g || g->getComponents<Panel>().empty()) return false;
            std::vector<const SceneObject*> todo{g};
            while (!todo.empty()) {
                const SceneObject* o = todo.back();
                todo.pop_back();
                if (!o->getComponents<Button>().empty()) return true;
                for (size_t k = 0; k < o->childCount(); ++k) todo.push_back(&o->child(k));
            }
            return false;
        };
        for (size_t i = 0; s.touch && i < widgets.size(); ++i)
            for (size_t j = i + 1; j < widgets.size(); ++j) {
                const Widget& a = *widgets[i];
                const Widget& b = *widgets[j];
                if (UiZoom::groupOf(a) == UiZoom::groupOf(b) || a.rect.overlaps(b.rect) || modal(a) || modal(b)) continue;
                EXPECT_FALSE(zoom.rect(a).overlaps(zoom.rect(b)))
                    << a.object().path() << " " << str(zoom.rect(a)) << " grew onto " << b.object().path() << " " << str(zoom.rect(b));
            }
        if (c.shown == Shown::Driving) placed.push_back({"HUD dashboard", Hud::dashboardRect(zoom.minText())});
        for (const AdDisplay::Banner& b : display.banners())
            for (const Named& w : placed)
                EXPECT_FALSE(AdOverlay::bannerRect(b, s.w, s.h).overlaps(layout.toSurface(w.rect)))
                    << "banner " << b.slot << " covers " << w.name << " " << str(w.rect);
        if (!s.touch) continue;
        for (const TouchControls::Item& i : TouchControls::layout(s.w, s.h, c.shown, layout, &zoom)) {
            const std::string name = TouchControls::label(i.control);
            EXPECT_GE(std::min(i.rect.w, i.rect.h) + 0.01f, UiZoom::kMinTargetCss * s.ratio) << name;
            const Rect r{(i.rect.x - layout.offsetX()) / layout.scale(), (i.rect.y - layout.offsetY()) / layout.scale(),
                         i.rect.w / layout.scale(), i.rect.h / layout.scale()};
            if (i.control != TouchControls::Control::Settings && i.control != TouchControls::Control::SteerLeft &&
                i.control != TouchControls::Control::SteerRight)
                EXPECT_TRUE(fit.fits(r, name, zoom.minText(), true)) << name << " spills out of its control";
            for (const Named& w : placed)
                EXPECT_FALSE(r.overlaps(w.rect)) << name << " " << str(r) << " covers " << w.name << " " << str(w.rect);
        }
    }
}

// On a touch screen no label names a key: every label of the scene whose words are the
// keyboard's has touch words of its own, and those name no key.
TEST_P(TouchLayoutTest, EveryLabelThatNamesKeysHasTouchWords) {
    SceneUi scene(GetParam());
    auto namesKeys = [](const std::string& s) {
        for (const char* k : {"Press ", "press ", "Arrows", "arrows drive", "WASD", "Esc", "(E)", "E:", "E starts", "Space", "Enter"})
            if (s.find(k) != std::string::npos) return true;
        return false;
    };
    int keyLabels = 0;
    std::vector<SceneObject*> todo;
    for (Scene* s : {&scene.rt().activeScene(), &scene.rt().persistentScene()})
        for (size_t i = 0; i < s->rootCount(); ++i) todo.push_back(&s->root(i));
    while (!todo.empty()) {
        SceneObject* o = todo.back();
        todo.pop_back();
        for (size_t i = 0; i < o->childCount(); ++i) todo.push_back(&o->child(i));
        for (Text* t : o->getComponents<Text>()) {
            if (!namesKeys(t->text)) continue;
            ++keyLabels;
            EXPECT_FALSE(t->touchText.empty()) << o->path() << ": \"" << t->text << "\" has no touch words";
            EXPECT_FALSE(namesKeys(t->touchText)) << o->path() << ": \"" << t->touchText << "\"";
        }
    }
    if (GetParam().shown == Shown::Menu || std::string(GetParam().scene) == "GamePlay") {
        EXPECT_GT(keyLabels, 0) << "no label that names keys was found";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TouchLayoutTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneCase>& i) { return std::string(i.param.name); });
