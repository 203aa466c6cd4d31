#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adnetworks/AdDisplay.h"
#include "platform/render/ui/AdOverlay.h"
#include "platform/render/ui/ButtonFocus.h"
#include "platform/core/Runtime.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"

using namespace rt;

namespace {

struct LayoutCase {
    float w, h;
    float scale, offsetX, offsetY;
};

class UiLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

} // namespace

TEST_P(UiLayoutTest, ScalesTheReferenceScreenUniformlyAndCentresIt) {
    const LayoutCase& c = GetParam();
    UiLayout l(c.w, c.h);
    EXPECT_FLOAT_EQ(l.scale(), c.scale);
    EXPECT_FLOAT_EQ(l.offsetX(), c.offsetX);
    EXPECT_FLOAT_EQ(l.offsetY(), c.offsetY);
    Rect r = l.toSurface({640, 360, 100, 50});
    EXPECT_FLOAT_EQ(r.x + r.w / 2 - 50 * c.scale, c.w / 2); // the centre stays the centre
    float rx, ry;
    l.toReference(r.x, r.y, rx, ry);
    EXPECT_NEAR(rx, 640, 1e-3);
    EXPECT_NEAR(ry, 360, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, UiLayoutTest,
                         ::testing::Values(LayoutCase{1280, 720, 1, 0, 0}, LayoutCase{1920, 1080, 1.5f, 0, 0},
                                           LayoutCase{640, 360, 0.5f, 0, 0},
                                           LayoutCase{1280, 1024, 1, 0, 152},   // bars above and below
                                           LayoutCase{2560, 720, 1, 640, 0}));  // bars at the sides

namespace {

// Counts the clicks that reach it through a button's bound operation.
struct ClickTarget : Component {
    std::vector<std::string> got;
};

const OperationInfo kRecord{"Record", OpArg::Kind::String, [](Component& c, const OpArg& a) {
                                static_cast<ClickTarget&>(c).got.push_back(a.text);
                            }};

class UiClickTest : public ::testing::Test {
protected:
    UiClickTest() {
        auto scene = std::make_unique<Scene>("Ui");
        target = &scene->createRoot("Target").addComponent<ClickTarget>();
        SceneObject& hudRoot = scene->createRoot("Hud");
        play = &button(hudRoot, "Play", {100, 100, 200, 60}, "");
        pause = &button(hudRoot, "Pause", {1100, 20, 100, 60}, "Escape");
        SceneObject& pausePanel = scene->createRoot("PausePanel");
        panel = &pausePanel.addComponent<Panel>();
        panel->rect = {0, 0, 640, 720};
        resume = &button(pausePanel, "Resume", {200, 300, 200, 60}, "Escape");
        restart = &button(pausePanel, "Restart", {200, 400, 200, 60}, "R");
        SceneObject& label = pausePanel.addChild("Label");
        label.addComponent<Text>().rect = {200, 300, 200, 60}; // a label over Resume
        pausePanel.setActive(false);
        rt.installScene(std::move(scene));
    }

    Button& button(SceneObject& parent, const std::string& name, Rect r, const std::string& key) {
        SceneObject& o = parent.addChild(name);
        Button& b = o.addComponent<Button>();
        b.rect = r;
        b.label = name;
        b.key = key;
        b.onClick = OpCall{target, &kRecord, OpArg{OpArg::Kind::String, name, 0}};
        return b;
    }

    std::vector<std::string> frame() {
        rt.frame(1.0 / 60);
        auto got = target->got;
        target->got.clear();
        return got;
    }

    Runtime rt;
    ClickTarget* target;
    Panel* panel;
    Button *play, *pause, *resume, *restart;
};

} // namespace

TEST_F(UiClickTest, AClickReachesTheTopmostShownButtonUnderIt) {
    EXPECT_EQ(UiRenderer::buttonAt(rt, 150, 120), play);
    EXPECT_EQ(UiRenderer::buttonAt(rt, 99, 120), nullptr);
    EXPECT_TRUE(UiRenderer::clickAt(rt, 150, 120));
    EXPECT_EQ(frame(), (std::vector<std::string>{"Play"}));

    // The pause panel covers Play: the click stops at the panel; the label over Resume lets
    // the click through to it.
    panel->object().setActive(true);
    EXPECT_FALSE(UiRenderer::clickAt(rt, 150, 120));
    EXPECT_TRUE(UiRenderer::clickAt(rt, 250, 320));
    EXPECT_EQ(frame(), (std::vector<std::string>{"Resume"}));

    // A see-through panel is only a container.
    panel->color.a = 0;
    EXPECT_EQ(UiRenderer::buttonAt(rt, 150, 120), play);

    // Greyed buttons take no clicks.
    panel->object().setActive(false);
    play->interactable = false;
    EXPECT_FALSE(UiRenderer::clickAt(rt, 150, 120));
    EXPECT_EQ(frame(), std::vector<std::string>{});
}

// A prompt to act is left out while a panel with buttons is up (the pause panel here), never
// while only the HUD's buttons are.
TEST_F(UiClickTest, APromptGivesWayToAPanelWithButtons) {
    SceneObject& prompt = rt.activeScene().createRoot("Prompt");
    prompt.addComponent<Panel>().prompt = true;
    Text& words = prompt.addChild("Text").addComponent<Text>();
    SceneObject& plain = rt.activeScene().createRoot("Plain");
    Panel& notPrompt = plain.addComponent<Panel>();
    EXPECT_TRUE(UiRenderer::inPrompt(words));
    EXPECT_FALSE(UiRenderer::inPrompt(notPrompt));
    EXPECT_FALSE(UiRenderer::panelUp(rt)) << "the HUD's buttons lie on no panel";
    panel->object().setActive(true);
    EXPECT_TRUE(UiRenderer::panelUp(rt));
    prompt.setActive(false);
    EXPECT_FALSE(UiRenderer::inPrompt(words)) << "a hidden prompt is no prompt";
}

TEST_F(UiClickTest, AKeyClicksTheTopmostShownButtonMarkedWithIt) {
    EXPECT_TRUE(UiRenderer::pressKey(rt, "Escape"));
    EXPECT_EQ(frame(), (std::vector<std::string>{"Pause"}));
    EXPECT_FALSE(UiRenderer::pressKey(rt, "R")); // Restart is hidden with its panel

    panel->object().setActive(true);
    EXPECT_TRUE(UiRenderer::pressKey(rt, "escape")); // names compare without case
    EXPECT_TRUE(UiRenderer::pressKey(rt, "R"));
    EXPECT_EQ(frame(), (std::vector<std::string>{"Resume", "Restart"}));
    EXPECT_FALSE(UiRenderer::pressKey(rt, "H"));
}

// Without a pointer: the arrows move a focus between the buttons a click could reach, Enter
// or Space presses it, a key marked on a button still clicks that one, and a panel keeps both
// the focus and the keys from the buttons under it and the focus from those beside it.
TEST_F(UiClickTest, ArrowsMoveAFocusOverTheReachableButtonsAndEnterPressesIt) {
    ButtonFocus focus;
    EXPECT_EQ(focus.focused(rt), nullptr);
    EXPECT_FALSE(ButtonFocus::panelShown(rt));
    EXPECT_TRUE(focus.press(rt, "Down")); // nothing in focus: the first button takes it
    EXPECT_EQ(focus.focused(rt), play);
    EXPECT_TRUE(focus.press(rt, "Left")); // nothing that way: the focus stays
    EXPECT_EQ(focus.focused(rt), play);
    focus.press(rt, "Right");
    EXPECT_EQ(focus.focused(rt), pause);
    EXPECT_TRUE(focus.press(rt, "Enter"));
    EXPECT_EQ(frame(), (std::vector<std::string>{"Pause"}));

    play->key = "P";
    focus.press(rt, "Tab"); // the next one in drawing order, round to the first
    EXPECT_EQ(focus.focused(rt), play);
    panel->object().setActive(true);
    EXPECT_TRUE(ButtonFocus::panelShown(rt));
    EXPECT_EQ(focus.focused(rt), nullptr); // Play lies under the panel now
    EXPECT_FALSE(focus.press(rt, "P"));    // and so does its key
    pause->key = "F";
    EXPECT_FALSE(focus.press(rt, "F")); // the HUD's buttons beside the panel wait for it to go
    focus.press(rt, "Down"); // the panel's first button, not the HUD's Pause beside the panel
    EXPECT_EQ(focus.focused(rt), resume);
    focus.press(rt, "Right");
    EXPECT_EQ(focus.focused(rt), resume);
    focus.press(rt, "Down");
    EXPECT_EQ(focus.focused(rt), restart);
    EXPECT_TRUE(focus.press(rt, "Space"));
    EXPECT_TRUE(focus.press(rt, "Escape")); // a marked key goes to its own button, not the focus
    EXPECT_EQ(frame(), (std::vector<std::string>{"Restart", "Resume"}));

    restart->interactable = false; // greyed: passed over
    focus.press(rt, "Up");
    focus.press(rt, "Down");
    EXPECT_EQ(focus.focused(rt), resume);
    focus.clear();
    EXPECT_EQ(focus.focused(rt), nullptr);
}

TEST_F(UiClickTest, AFullScreenAdTakesEveryClickAndKeyAndHearsTheAnswer) {
    AdDisplay& ads = rt.system<AdDisplay>();
    std::vector<AdDisplay::Answer> answers;
    auto show = [&](bool skippable, bool errorButton = true) {
        AdDisplay::Interstitial ad;
        ad.label = "Test ad";
        ad.skippable = skippable;
        ad.errorButton = skippable && errorButton;
        ad.duration = 5;
        ads.showInterstitial(ad, [&](AdDisplay::Answer a) { answers.push_back(a); });
    };
    auto centre = [](const Rect& r) { return std::pair{r.x + r.w / 2, r.y + r.h / 2}; };

    show(false);
    EXPECT_TRUE(UiRenderer::clickAt(rt, 150, 120)); // swallowed, Play not clicked
    EXPECT_TRUE(UiRenderer::pressKey(rt, "R"));     // swallowed
    EXPECT_TRUE(UiRenderer::pressKey(rt, "F8"));    // no error button on an interstitial
    show(true, false);                              // nor where the ad settings do not ask for it
    auto [ex0, ey0] = centre(AdOverlay::kErrorButton);
    EXPECT_TRUE(UiRenderer::clickAt(rt, ex0, ey0));
    EXPECT_TRUE(UiRenderer::pressKey(rt, "F8"));
    EXPECT_TRUE(ads.interstitial().shown);
    ads.hideInterstitial();
    EXPECT_EQ(frame(), std::vector<std::string>{});
    EXPECT_TRUE(answers.empty());
    show(false);
    auto [cx, cy] = centre(AdOverlay::kCloseButton);
    ASSERT_TRUE(pause->rect.contains(cx, cy)) << "the close button lies on Pause in this fixture";
    EXPECT_TRUE(UiRenderer::clickAt(rt, cx, cy));
    EXPECT_FALSE(ads.interstitial().shown);

    show(false);
    auto [lx, ly] = centre(AdOverlay::kLearnMoreButton);
    EXPECT_TRUE(UiRenderer::clickAt(rt, lx, ly));
    show(true);
    auto [ex, ey] = centre(AdOverlay::kErrorButton);
    EXPECT_TRUE(UiRenderer::clickAt(rt, ex, ey));
    for (const char* key : {"Escape", "Backspace", AdOverlay::kActionKey, "F8"}) {
        show(true);
        EXPECT_TRUE(UiRenderer::pressKey(rt, key)) << key; // Escape closes the ad rather than pausing the game
    }
    using A = AdDisplay::Answer;
    EXPECT_EQ(answers, (std::vector<A>{A::Close, A::Click, A::PlaybackError, A::Close, A::Close, A::Click, A::PlaybackError}));
    EXPECT_EQ(frame(), std::vector<std::string>{});
    ads.closeInterstitial(); // nothing shown: no further answer
    EXPECT_EQ(answers.size(), 7u);

    // Enter and the pad's A are what a player presses for the game's Start or Next: on an ad they
    // are swallowed and click nothing through; the pad's B closes it.
    show(true);
    EXPECT_TRUE(UiRenderer::pressKey(rt, "Enter"));
    EXPECT_TRUE(ads.interstitial().shown);
    EXPECT_EQ(AdOverlay::padKey("A"), "");
    EXPECT_EQ(AdOverlay::padKey("B"), "Escape");
    EXPECT_EQ(answers.size(), 7u);
    ads.hideInterstitial();
}

// The input of a frame that began under a full-screen ad is all the ad's: the click or key
// that closes it and every one after it in that frame, so none reaches the Pause button that
// lies under the ad's Close, nor the game's Escape or Enter.
TEST_F(UiClickTest, TheTapOrKeyThatClosesAnAdNeverReachesWhatIsUnderIt) {
    AdDisplay& ads = rt.system<AdDisplay>();
    std::vector<AdDisplay::Answer> answers;
    auto show = [&] {
        AdDisplay::Interstitial ad;
        ad.duration = 5;
        ads.showInterstitial(ad, [&](AdDisplay::Answer a) { answers.push_back(a); });
    };
    const Rect& close = AdOverlay::kCloseButton;
    const float cx = close.x + close.w / 2, cy = close.y + close.h / 2;
    ASSERT_TRUE(pause->rect.contains(cx, cy));

    show(); // a double tap on Close, in one frame
    bool shownAtStart = ads.interstitial().shown;
    EXPECT_TRUE(AdOverlay::frameClick(&ads, shownAtStart, cx, cy));
    EXPECT_FALSE(ads.interstitial().shown);
    EXPECT_TRUE(AdOverlay::frameClick(&ads, shownAtStart, cx, cy)) << "the second tap is the closed ad's too";
    EXPECT_EQ(frame(), std::vector<std::string>{});

    show(); // Esc, then Enter and the pause key, in one frame
    shownAtStart = ads.interstitial().shown;
    for (const char* key : {"Escape", "Enter", "Escape"}) EXPECT_TRUE(AdOverlay::frameKey(&ads, shownAtStart, key)) << key;
    EXPECT_EQ(frame(), std::vector<std::string>{});
    using A = AdDisplay::Answer;
    EXPECT_EQ(answers, (std::vector<A>{A::Close, A::Close}));

    // The next frame began with no ad: its tap and key are the game's again.
    shownAtStart = ads.interstitial().shown;
    EXPECT_FALSE(AdOverlay::frameClick(&ads, shownAtStart, cx, cy));
    EXPECT_FALSE(AdOverlay::frameKey(&ads, shownAtStart, "Escape"));
    EXPECT_TRUE(UiRenderer::clickAt(rt, cx, cy));
    EXPECT_EQ(frame(), std::vector<std::string>{"Pause"});
}

TEST(AdOverlayTest, CountDownAndCloseLabelFollowThePlayedTime) {
    Runtime rt;
    AdDisplay& ads = rt.system<AdDisplay>();
    AdDisplay::Interstitial ad;
    ad.duration = 5;
    ad.skippable = true;
    ads.showInterstitial(ad);
    struct Case {
        double played;
        const char* countdown;
        const char* close;
    };
    for (const Case& c : {Case{0, "Ad ends in 5 s", "Skip"}, Case{0.2, "Ad ends in 5 s", "Skip"},
                          Case{4.01, "Ad ends in 1 s", "Skip"}, Case{5, "Ad finished", "Close"}}) {
        ads.setPlayed(c.played);
        EXPECT_EQ(AdOverlay::countdownText(ads), c.countdown) << c.played;
        EXPECT_EQ(AdOverlay::closeLabel(ads), c.close) << c.played;
    }
    ad.skippable = false;
    ads.showInterstitial(ad);
    ads.setPlayed(1);
    EXPECT_EQ(AdOverlay::countdownText(ads), "Ad ends in 4 s");
    EXPECT_EQ(AdOverlay::closeLabel(ads), "Close") << "an interstitial may be closed at any time";
}

TEST(AdDisplayTest, OneBannerPerSlot) {
    Runtime rt;
    AdDisplay& ads = rt.system<AdDisplay>();
    ads.showBanner("top-left", "First", {0, 0, 320, 50});
    ads.showBanner("top-right", "Second", {960, 0, 320, 50});
    ads.showBanner("top-left", "Replaced", {0, 0, 300, 50});
    ASSERT_EQ(ads.banners().size(), 2u);
    EXPECT_EQ(ads.banners()[0].label, "Replaced");
    ads.hideBanner("top-left");
    ads.hideBanner("nowhere");
    ASSERT_EQ(ads.banners().size(), 1u);
    EXPECT_EQ(ads.banners()[0].slot, "top-right");
}
