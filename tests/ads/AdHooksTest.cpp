// The panel ad hooks, CompAds and GamePlayAds, on a facade whose simulated networks have
// loaded everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/ADManager.h"
#include "ads/CompAds.h"
#include "ads/GamePlayAds.h"
#include "platform/adnetworks/AdDisplay.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

class AdHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.trace().setListener([this](const std::string& line) { lines.push_back(line); });
        rt::AdNetworkSettings s;
        s.initLatency = 0.25;
        s.loadLatency = 0.5;
        s.fullScreenDuration = 1.0;
        rt.system<rt::AdNetworks>().configure(s, s);
        ads = &rt.createObject("Ads").addComponent<ADManager>();
        ads->gameID = "game";
        ads->bannerPlacement = "banner";
        ads->interstitialPlacement = "video";
        ads->rewardedVideoPlacement = "rewardedVideo";
        seconds(8); // both networks ready, every ad loaded
        // Drops the lines from start-up, so that shows() counts only what happens after the
        // set-up.
        lines.clear();
    }
    void seconds(double s) {
        for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) rt.frame(kDt);
    }
    // Makes a panel with the given hook and leaves it hidden. The frame lets the new component
    // settle in before a test first shows the panel.
    template <class Hook> rt::SceneObject& panel() {
        rt::SceneObject& p = rt.createObject("Panel");
        p.setActive(false); // hidden before the hook is on it, as a panel in a scene
        p.addComponent<Hook>();
        rt.frame(kDt);
        return p;
    }
    // Shows the panel, lets the frame run, and tells which network's interstitial came up.
    std::string showAndSee(rt::SceneObject& p) {
        p.setActive(true);
        rt.frame(kDt);
        const rt::AdDisplay::Interstitial& shown = rt.system<rt::AdDisplay>().interstitial();
        // Only the secondary's label holds the placement name "video", so another label on a shown
        // ad means the primary.
        std::string who = !shown.shown ? "none" : shown.label.find("video") != std::string::npos ? "secondary" : "primary";
        seconds(1.5); // plays out and closes; the primary reloads
        return who;
    }
    // Counts show lines in the trace. Unlike a look at the display, this also covers ads that have
    // already closed.
    size_t shows() const {
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.find("\"what\":\"show\"") != std::string::npos; }));
    }
    size_t banners() { return rt.system<rt::AdDisplay>().banners().size(); }

    // The store lives in memory and starts empty for each test, so every test begins like a fresh
    // install.
    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
    ADManager* ads = nullptr;
    std::vector<std::string> lines;
};

TEST_F(AdHooksTest, GamePlayAdsAlternatesTheTwoNetworksBySavedCounter) {
    rt::SceneObject& p = panel<GamePlayAds>();
    ASSERT_FALSE(rt.store().exists("CO"));
    EXPECT_EQ(showAndSee(p), "secondary") << "a fresh install starts with the secondary network";
    // The counter names the next turn: 1 after the secondary has shown, and 0 again after the
    // primary.
    EXPECT_EQ(rt.store().read("CO"), 1);
    EXPECT_EQ(banners(), 2u);
    p.setActive(false);
    rt.frame(kDt);
    EXPECT_EQ(banners(), 0u);
    EXPECT_EQ(showAndSee(p), "primary");
    EXPECT_EQ(rt.store().read("CO"), 0);
    p.setActive(false);
    rt.frame(kDt);
    // Third showing: the counter is back at 0, so the turn returns to the secondary.
    EXPECT_EQ(showAndSee(p), "secondary");
}

TEST_F(AdHooksTest, AnUnknownCounterStopsTheInterstitialsButNotTheBanners) {
    // Neither 0 nor 1, so it matches neither network's turn.
    rt.store().write("CO", 7);
    rt::SceneObject& p = panel<GamePlayAds>();
    EXPECT_EQ(showAndSee(p), "none");
    // No interstitial was even asked for, which is more than none being visible.
    EXPECT_EQ(shows(), 0u);
    EXPECT_EQ(rt.store().read("CO"), 7) << "left as it was";
    EXPECT_EQ(banners(), 2u);
    p.setActive(false);
    rt.frame(kDt);
    EXPECT_EQ(banners(), 0u);
}

TEST_F(AdHooksTest, CompAdsAsksForAnInterstitialEveryTimeItShows) {
    rt::SceneObject& p = panel<CompAds>();
    EXPECT_EQ(showAndSee(p), "primary");
    p.setActive(false);
    rt.frame(kDt);
    EXPECT_EQ(showAndSee(p), "primary") << "reloaded after the first closed";
    EXPECT_EQ(shows(), 2u);
    // CompAds keeps no counter, so both showings went to the primary and the store stays
    // untouched.
    EXPECT_FALSE(rt.store().exists("CO"));
}

TEST_F(AdHooksTest, AHiddenHookHidesBannersSomeoneElseShowed) {
    ads->ShowBannerTopLeftSmall();
    ads->ShowBannerTopRightSmall();
    rt::SceneObject& p = panel<CompAds>();
    // Shown and hidden again with no frame in between; the banners put up by the test itself must
    // go as well.
    p.setActive(true);
    p.setActive(false);
    rt.frame(kDt);
    EXPECT_EQ(banners(), 0u);
}

// Uses no fixture, because the fixture would make a facade. Both hooks are shown and hidden with
// none to call.
TEST(AdHooksWithoutFacade, ShowNothingAndDoNotFail) {
    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
    rt::SceneObject& p = rt.createObject("Panel");
    p.addComponent<GamePlayAds>();
    p.addComponent<CompAds>();
    rt.frame(kDt);
    p.setActive(false);
    rt.frame(kDt);
    // Without a facade no turn is taken, so the counter is not written either.
    EXPECT_FALSE(rt.store().exists("CO"));
}

} // namespace
