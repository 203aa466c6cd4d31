// The facade's start-up and full-screen ads, driven through the simulated networks with chosen
// latencies and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ADManager.h"
#include "platform/adnetworks/AdDisplay.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/Runtime.h"

namespace {

// One frame at 60 frames a second; seconds() assumes this length when it turns a time into a
// number of frames.
constexpr double kDt = 1.0 / 60.0;

// Latencies short enough that a few simulated seconds cover start-up, loading and a whole ad. With
// a duration of 1.0 s, waiting 1.1 s sees a full-screen ad through to its close.
rt::AdNetworkSettings quick() {
    rt::AdNetworkSettings s;
    s.initLatency = 0.25;
    s.loadLatency = 0.5;
    s.fullScreenDuration = 1.0;
    return s;
}

class FullScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps each trace line from here on, so tests can count requests and callbacks that leave
        // no state behind in the facade.
        rt.trace().setListener([this](const std::string& line) { lines.push_back(line); });
    }
    // Configures the networks, then makes the facade, which starts in the first frame.
    void startFacade(const rt::AdNetworkSettings& primary = quick(), const rt::AdNetworkSettings& secondary = quick()) {
        // The settings go in before the frame below, because the facade starts in that frame and
        // would otherwise start on other latencies.
        rt.system<rt::AdNetworks>().configure(primary, secondary);
        ads = &rt.createObject("Ads").addComponent<ADManager>();
        // The fields are filled in after the component is added but before its first frame, so
        // start-up already sees them.
        ads->gameID = "game";
        ads->bannerPlacement = "banner";
        ads->interstitialPlacement = "video";
        ads->rewardedVideoPlacement = "rewardedVideo";
        rt.frame(kDt);
    }
    void seconds(double s) {
        // Adding 0.5 rounds to the nearest frame, so a product such as 1.1 * 60 gives 66 frames
        // even if floating point lands just below the whole number.
        for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) rt.frame(kDt);
    }
    // Trace lines holding every one of the texts.
    size_t count(std::initializer_list<std::string> texts) const {
        // All the texts must occur in the same line. They are plain substrings, so their order
        // within the line does not matter.
        return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return std::all_of(texts.begin(), texts.end(), [&](const std::string& t) { return l.find(t) != std::string::npos; });
        }));
    }
    static std::string unit(const std::string& u) { return "\"unit\":\"" + u + "\""; }
    // The closing quote is part of the text, which keeps what("request") from also counting
    // "request (no listener)".
    static std::string what(const std::string& w) { return "\"what\":\"" + w + "\""; }
    rt::AdNetworks& net() { return rt.system<rt::AdNetworks>(); }
    rt::AdDisplay& display() { return rt.system<rt::AdDisplay>(); }
    // Primary ready and both primary ads loaded; the secondary's placements loaded too.
    void everythingLoaded() { seconds(8); }

    rt::Runtime rt;
    ADManager* ads = nullptr;
    std::vector<std::string> lines;
};

// ---- start-up -------------------------------------------------------------------------------

TEST_F(FullScreenTest, StartUpMakesTheSlotsAndFirstRequestsOnTheFrameAfterThePrimaryIsReady) {
    startFacade();
    EXPECT_TRUE(net().primary().appPausedWhileFullScreen());
    EXPECT_EQ(net().primary().requestConfiguration().tagForChildDirectedTreatment,
              rt::RequestConfiguration::ChildDirected::Yes);
    // Before the slots exist every banner call is a no-op, and the full-screen calls are safe.
    ads->ShowSmartTopBanner();
    ads->ShowPrimaryInterstitial();
    ads->ShowPrimaryRewardedVideo();
    EXPECT_FALSE(ads->isRewardedVideoAvailable());
    while (!net().primary().initialized()) rt.frame(kDt);
    // The loop above stops on the very frame the primary becomes ready. At that point neither
    // slots nor ads exist yet; one more frame makes them.
    EXPECT_FALSE(ads->BannerSlotsCreated()) << "the callback only hands its work to the main loop";
    EXPECT_FALSE(ads->interstitial);
    rt.frame(kDt);
    ASSERT_TRUE(ads->BannerSlotsCreated());
    EXPECT_FALSE(ads->bannerSmartTop->isShown());
    ASSERT_TRUE(ads->interstitial && ads->rewardedAd);
    EXPECT_EQ(ads->interstitial->adUnitId(), ADManager::kTestInterstitialID);
    // One request for each of the nine banner slots, and below one for each of the two full-screen
    // ads.
    EXPECT_EQ(count({"\"kind\":\"banner\"", what("request")}), 9u);
    EXPECT_EQ(count({"\"kind\":\"interstitial\"", what("request")}), 1u);
    EXPECT_EQ(count({"\"kind\":\"rewarded\"", what("request")}), 1u);

    seconds(3);
    EXPECT_EQ(net().secondary().initState(), rt::SecondaryAdNetwork::InitState::Ready);
    EXPECT_EQ(net().secondary().gameId(), "game");
    EXPECT_EQ(count({"\"network\":\"secondary\"", "\"kind\":\"placement\""}), 0u) << "its loads wait 3 s more";
    // Together with the 3 s before, this passes the secondary's start-up and its extra 3 s wait,
    // and leaves time for the 0.5 s loads.
    seconds(3.5);
    // The unit name tells the secondary's banner apart from the nine primary ones, which have the
    // same kind.
    EXPECT_EQ(count({"\"kind\":\"banner\"", unit("banner"), what("request")}), 1u);
    EXPECT_TRUE(net().secondary().isLoaded("video"));
    EXPECT_TRUE(net().secondary().isLoaded("rewardedVideo"));
    EXPECT_TRUE(ads->isRewardedLoaded);
    EXPECT_EQ(net().secondary().banner().position(), rt::SecondaryBanner::Position::TopCenter);
}

// ---- GamePlay -------------------------------------------------------------------------------

TEST_F(FullScreenTest, GamePlayShowsTheLoadedPrimaryThenASecondCallFallsBackToTheSecondary) {
    startFacade();
    everythingLoaded();
    // Held separately because GamePlay puts a new ad into ads->interstitial, while the checks
    // below still need the one that is playing.
    auto shown = ads->interstitial;
    ASSERT_TRUE(shown->isLoaded());
    ads->GamePlay();
    EXPECT_EQ(shown->state(), rt::FullScreenAd::State::Showing);
    ASSERT_NE(ads->interstitial, shown) << "replaced at once by a new request";
    EXPECT_FALSE(ads->interstitial->isLoaded());
    ads->GamePlay();
    EXPECT_EQ(count({unit("video"), what("failed to show")}), 1u)
        << "the second call asked the secondary network (which cannot cover a playing ad)";
    // One request at start-up and one from each of the two GamePlay calls.
    EXPECT_EQ(count({"\"kind\":\"interstitial\"", what("request")}), 3u);
}

TEST_F(FullScreenTest, GamePlayWhileThePrimaryIsStillLoadingShowsTheSecondary) {
    rt::AdNetworkSettings slow = quick();
    // Far longer than the 8 s of everythingLoaded(), so the primary ad is still loading when
    // GamePlay is called.
    slow.loadLatency = 100;
    startFacade(slow, quick());
    everythingLoaded();
    auto loading = ads->interstitial;
    ASSERT_TRUE(loading && !loading->isLoaded());
    ads->GamePlay();
    EXPECT_TRUE(display().interstitial().shown);
    // The label holds the secondary's placement name, which shows whose ad is on the screen.
    EXPECT_NE(display().interstitial().label.find("video"), std::string::npos);
    EXPECT_NE(ads->interstitial, loading) << "a new primary request all the same";
}

TEST_F(FullScreenTest, AClosedPrimaryInterstitialIsFollowedByTwoRequestsTheSecondReplacingTheFirst) {
    startFacade();
    everythingLoaded();
    const size_t before = count({"\"kind\":\"interstitial\"", what("request")});
    ads->GamePlay();
    auto fromGamePlay = ads->interstitial;
    seconds(1.1); // plays out and closes by itself
    // GamePlay makes the first new request when it shows the ad, and the closed event makes the
    // second.
    EXPECT_EQ(count({"\"kind\":\"interstitial\"", what("request")}), before + 2);
    EXPECT_NE(ads->interstitial, fromGamePlay);
    EXPECT_EQ(count({"HandleAdOpened event received"}), 1u);
    EXPECT_EQ(count({"HandleAdClosed event received"}), 1u);
    seconds(1);
    // The start-up ad, the one requested by GamePlay and the one requested on closing have each
    // loaded by now. The last was requested about 1 s after the show and needs 0.5 s more.
    EXPECT_EQ(count({"HandleAdLoaded event received"}), 3u) << "the replaced request still reports";
}

// ---- rewarded videos ------------------------------------------------------------------------

TEST_F(FullScreenTest, RewardedVideoAvailability) {
    rt::AdNetworkSettings noPrimaryFill = quick();
    // With a fill rate of 0 no primary load succeeds, so any availability seen below must come
    // from the secondary.
    noPrimaryFill.fillRate = 0;
    startFacade(noPrimaryFill, quick());
    seconds(1);
    EXPECT_FALSE(ads->isRewardedVideoAvailable()) << "nothing loaded anywhere";
    seconds(7);
    ASSERT_TRUE(ads->isRewardedLoaded);
    EXPECT_TRUE(ads->isRewardedVideoAvailable()) << "the secondary's rewarded video counts";

    ads->ShowSecondaryRewardedVideo();
    seconds(1.1); // plays to completion; the reload without a listener reports nothing
    // Playback took 1.0 s and the reload needs 0.5 s, so nothing is loaded at 1.1 s. The flag
    // still holds the result of the earlier load, since this reload does not report.
    EXPECT_TRUE(ads->isRewardedLoaded);
    rt::AdNetworkSettings empty = quick();
    empty.fillRate = 0;
    // Configuring again in mid-run leaves the facade and its ads as they are and changes what
    // later loads bring; now neither network has a fill.
    net().configure(noPrimaryFill, empty);
    ads->ShowSecondaryRewardedVideo(); // nothing loaded now: show fails, the listened reload fails
    seconds(1);
    EXPECT_FALSE(ads->isRewardedLoaded);
    EXPECT_FALSE(ads->isRewardedVideoAvailable());

    net().configure(quick(), empty);
    // The waits double from 1 s. About 10 s into the run those of 1, 2 and 4 s are over and one of
    // 8 s is running, so 40 s covers the next retry and its load.
    seconds(40); // the primary's back-off retry gets an ad
    ASSERT_TRUE(ads->rewardedAd->isLoaded());
    EXPECT_TRUE(ads->isRewardedVideoAvailable()) << "a loaded primary rewarded ad";
    ads->ShowPrimaryRewardedVideo();
    // The display keeps a playing rewarded video in the same record as an interstitial.
    EXPECT_TRUE(display().interstitial().shown);
}

TEST_F(FullScreenTest, SecondaryRewardedCompletionStates) {
    struct Case {
        const char* name;
        bool (rt::AdNetworks::*end)(); // nullptr: plays out
        // Counts only reloads made with a listener. The reload without one happens once in both
        // cases, so it is checked without a column of its own.
        size_t listenedReloads;
        size_t warnings;
    };
    const Case cases[] = {
        {"completed", nullptr, 0, 0},
        {"skipped", &rt::AdNetworks::skipShownAd, 1, 0},
    };
    for (const Case& c : cases) {
        // A runtime for each case keeps ads, flags and trace lines of one case out of the next;
        // the fixture's own runtime takes no part.
        rt::Runtime local;
        std::vector<std::string> seen;
        local.trace().setListener([&](const std::string& l) { seen.push_back(l); });
        local.system<rt::AdNetworks>().configure(quick(), quick());
        auto& facade = local.createObject("Ads").addComponent<ADManager>();
        facade.gameID = "game";
        facade.rewardedVideoPlacement = "rv";
        for (int i = 0; i < 8 * 60; ++i) local.frame(kDt);
        // Drops the start-up lines, so the counts below cover only the show and what follows from
        // it.
        seen.clear();
        facade.ShowSecondaryRewardedVideo();
        local.frame(kDt);
        // The skip comes one frame after the show, while the video is playing. A null pointer
        // leaves it to play to its end.
        if (c.end) (local.system<rt::AdNetworks>().*c.end)();
        // 70 frames are about 1.17 s, more than the 1.0 s a video lasts, so the completed case
        // also reaches its end.
        for (int i = 0; i < 70; ++i) local.frame(kDt);
        auto n = [&](const std::string& t) { return size_t(std::count_if(seen.begin(), seen.end(), [&](auto& l) { return l.find(t) != std::string::npos; })); };
        EXPECT_EQ(n("rv-----------------------------"), 1u) << c.name;
        EXPECT_EQ(n("\"what\":\"request\""), c.listenedReloads) << c.name;
        EXPECT_EQ(n("\"what\":\"request (no listener)\""), 1u) << c.name;
        EXPECT_EQ(n("\"level\":\"warning\""), c.warnings) << c.name;
    }
}

TEST_F(FullScreenTest, ARewardedPlaybackErrorReloadsWithTheListenerAndWarns) {
    startFacade();
    everythingLoaded();
    ads->ShowSecondaryRewardedVideo();
    rt.frame(kDt);
    lines.clear();
    // Asserted because a false result would mean that no ad was playing, and the counts below
    // would then say nothing about playback errors.
    ASSERT_TRUE(net().failShownAd());
    rt.frame(kDt);
    // An error causes two reloads, this one with the listener and the next without.
    EXPECT_EQ(count({unit("rewardedVideo"), what("request")}), 1u);
    EXPECT_EQ(count({unit("rewardedVideo"), what("request (no listener)")}), 1u);
    EXPECT_EQ(count({"\"level\":\"warning\"", "The ad did not finish due to an error."}), 1u);
}

// ---- failures -------------------------------------------------------------------------------

TEST_F(FullScreenTest, TheSecondaryBannerRetriesEvery3sOfGameTime) {
    rt::AdNetworkSettings empty = quick();
    empty.fillRate = 0;
    // With no latency a load fails at once, so the distance between two requests is the retry wait
    // alone.
    empty.loadLatency = 0;
    startFacade(quick(), empty);
    seconds(6.5); // first banner load
    ASSERT_EQ(count({unit("banner"), what("request")}), 1u);
    EXPECT_EQ(count({"Banner Error: No fill."}), 1u);
    seconds(2.6);
    EXPECT_EQ(count({unit("banner"), what("request")}), 1u);
    // Brackets the 3 s wait: no second request by about 9.1 s of the run, but one by about 9.4 s,
    // which puts the first between 6.1 and 6.4 s.
    seconds(0.3);
    EXPECT_EQ(count({unit("banner"), what("request")}), 2u);
    rt.setTimeScale(0); // game time stands still: so do the retries
    seconds(10);
    EXPECT_EQ(count({unit("banner"), what("request")}), 2u);
    rt.setTimeScale(1);
    seconds(30);
    // 30 s at one retry every 3 s add ten requests to the two made before time stood still.
    EXPECT_EQ(count({unit("banner"), what("request")}), 12u);
}

TEST_F(FullScreenTest, AFailedSecondaryStartUpServesNothingAndGamePlaysFallbackShowsNothing) {
    rt::AdNetworkSettings slow = quick(), fails = quick();
    // Keeps the primary without a loaded ad for the whole test, so GamePlay has to turn to the
    // secondary.
    slow.loadLatency = 100;
    fails.initFails = true;
    startFacade(slow, fails);
    seconds(10);
    EXPECT_EQ(net().secondary().initState(), rt::SecondaryAdNetwork::InitState::Failed);
    EXPECT_EQ(count({"\"network\":\"secondary\"", "\"kind\":\"init\"", what("request")}), 1u) << "not retried";
    EXPECT_EQ(count({unit("banner"), what("request")}), 0u);
    ads->GamePlay();
    seconds(5);
    EXPECT_FALSE(display().interstitial().shown);
    EXPECT_FALSE(ads->isRewardedLoaded);
    // The show failure's reload fails, and its one unreported retry ends the chain.
    EXPECT_EQ(count({"\"network\":\"secondary\"", "\"kind\":\"placement\"", "\"what\":\"request"}), 2u);
}

TEST_F(FullScreenTest, AnOfflinePrimaryBacksOffToABoundedNumberOfRequestsAndLogLines) {
    rt::AdNetworkSettings offline = quick();
    offline.offline = true;
    startFacade(offline, quick());
    // The sixth request, at about 31.3 s, is followed by a wait of 32 s. The seventh would come at
    // about 63.3 s, just after this stretch.
    seconds(60);
    for (const char* kind : {"\"kind\":\"interstitial\"", "\"kind\":\"rewarded\""}) {
        // Requests at about 0.3, 1.3, 3.3, 7.3, 15.3 and 31.3 s: waits of 1 s doubling.
        EXPECT_EQ(count({kind, what("request")}), 6u) << kind;
    }
    EXPECT_EQ(count({"HandleFailedToReceiveAd event received with message: Network error: the device is offline."}), 6u);
    EXPECT_EQ(count({"HandleRewardedAdFailedToLoad event received with message: "}), 6u);
    // GamePlay's own request while a retry waits adds one request, not a second retry chain.
    ads->GamePlay();
    seconds(60);
    // Six from the first minute, GamePlay's own, and the waiting retry at about 63.3 s. The wait
    // after that one reaches beyond this second minute.
    EXPECT_EQ(count({"\"kind\":\"interstitial\"", what("request")}), 8u);

    // Back online: the waiting retry gets an ad, and the back-off starts again from 1 s.
    net().configure(quick(), quick());
    seconds(70);
    ASSERT_TRUE(ads->interstitial->isLoaded());
    offline.fullScreenDuration = 100; // no closed event in the way
    // The ad already loaded stays usable while new loads fail, so the show below works and its
    // follow-up request does not.
    net().configure(offline, quick());
    const size_t before = count({"\"kind\":\"interstitial\"", what("request")});
    ads->ShowPrimaryInterstitial(); // shows, and requests a new one, which fails
    // Stops just short of the 1 s wait; the 0.15 s further down steps over it. A back-off that had
    // kept its long wait would show no second request there.
    seconds(0.95);
    EXPECT_EQ(count({"\"kind\":\"interstitial\"", what("request")}), before + 1);
    seconds(0.15);
    EXPECT_EQ(count({"\"kind\":\"interstitial\"", what("request")}), before + 2) << "retried 1 s after";
}

} // namespace
