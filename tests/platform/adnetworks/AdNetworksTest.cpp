/*
 * Drives the simulated ad networks frame by frame and checks what they report, what the display
 * shows and what the trace records. Settings go in first through configure, primary network then
 * secondary; latencies and durations then elapse as frames run, so tests count frames to stand
 * just before or just after an event. Recorders turn callbacks into ordered lists of strings,
 * which makes a missing, extra or misplaced report a failure. The two networks differ in
 * reporting: primary ads have a handler for each event, while secondary placements report to
 * listener objects and end with a completion state. Cases that need a clean start build a runtime
 * of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/adnetworks/AdDisplay.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/adnetworks/PrimaryBanner.h"
#include "platform/core/Runtime.h"

namespace {

// Turns the settings' seconds into frame counts: a wait of 0.5 s is over on the 30th frame, so the
// tests check at 29 and again at 30.
constexpr double kDt = 1.0 / 60.0;

// Keeps one runtime with its ad systems, and sorts the trace into full-screen ad lines and banner
// lines.
class AdNetworksTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.trace().setListener([this](const std::string& line) {
            // The line is matched as raw text, not parsed, so these searches depend on the trace
            // writing its JSON without spaces.
            if (line.find("\"event\":\"ad\"") != std::string::npos) adLines.push_back(line);
            if (line.find("\"event\":\"banner\"") != std::string::npos) bannerLines.push_back(line);
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kDt);
    }
    // Settings with round latencies: loads take 30 frames, ads play 60.
    static rt::AdNetworkSettings quick() {
        rt::AdNetworkSettings s;
        // 0.25 s is 15 frames, the wait used wherever a test initialises a network.
        s.initLatency = 0.25;
        s.loadLatency = 0.5;
        s.fullScreenDuration = 1.0;
        return s;
    }

    rt::Runtime rt;
    // These references are taken from rt, so they must stay declared after it; members are
    // initialised in declaration order.
    rt::AdNetworks& ads = rt.system<rt::AdNetworks>();
    rt::AdDisplay& display = rt.system<rt::AdDisplay>();
    std::vector<std::string> adLines, bannerLines;
};

// ---- primary network ------------------------------------------------------------------------

TEST_F(AdNetworksTest, InitCallbackRunsOnAnotherThreadAndItsPostedWorkOnTheMainThreadNextFrame) {
    ads.configure(quick(), quick());
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id callbackThread, workThread;
    // -1 means "has not run", which no frame count can be mistaken for.
    int64_t callbackFrame = -1, workFrame = -1;
    ads.primary().initialize([&] {
        callbackThread = std::this_thread::get_id();
        callbackFrame = rt.time().frameCount();
        // The callback arrives off the main thread, so work that belongs on the main thread has to
        // go through this queue.
        rt.mainQueue().post([&] {
            workThread = std::this_thread::get_id();
            workFrame = rt.time().frameCount();
        });
    });
    // 14 frames are about 0.233 s, just short of the 0.25 s latency.
    frames(14);
    EXPECT_EQ(callbackFrame, -1) << "initialisation takes its latency";
    frames(1);
    ASSERT_EQ(callbackFrame, 15);
    EXPECT_NE(callbackThread, mainThread);
    // The callback came during frame 15, after that frame's turn for queued work, so the posted
    // part runs in frame 16.
    EXPECT_EQ(workFrame, -1) << "posted work waits for the next frame";
    EXPECT_TRUE(ads.primary().initialized());
    frames(1);
    EXPECT_EQ(workFrame, 16);
    EXPECT_EQ(workThread, mainThread);
}

// Writes down an ad's events in the order they arrive. The handlers keep a pointer to the
// recorder, so it must neither move nor go away while the ad can still report.
struct Recorder {
    std::vector<std::string> events;
    void watch(rt::FullScreenAd& ad) {
        ad.onLoaded([this] { events.push_back("loaded"); });
        ad.onFailedToLoad([this](const std::string& e) { events.push_back("failed to load: " + e); });
        ad.onOpening([this] { events.push_back("opening"); });
        ad.onClosed([this] { events.push_back("closed"); });
        ad.onFailedToShow([this](const std::string& e) { events.push_back("failed to show: " + e); });
    }
    void watch(rt::RewardedAd& ad) {
        // The cast selects the overload above for the shared events; without it this function
        // would call itself without end.
        watch(static_cast<rt::FullScreenAd&>(ad));
        ad.onUserEarnedReward([this] { events.push_back("reward"); });
    }
};

TEST_F(AdNetworksTest, InterstitialLoadsAfterItsLatencyFillsTheDisplayAndClosesAfterItsDuration) {
    ads.configure(quick(), quick());
    auto ad = ads.primary().createInterstitial("unit-i");
    Recorder r;
    r.watch(*ad);
    ad->load({});
    // One frame short of the 30 that loading takes.
    frames(29);
    EXPECT_FALSE(ad->isLoaded());
    frames(1);
    EXPECT_TRUE(ad->isLoaded());
    ad->show();
    // Showing uses the load up at once, not when the ad closes, so another show needs another
    // load.
    EXPECT_FALSE(ad->isLoaded()) << "one show per load";
    EXPECT_TRUE(display.interstitial().shown);
    EXPECT_NE(display.interstitial().label.find("unit-i"), std::string::npos);
    // 59 of the 60 frames the ad plays; the next one closes it.
    frames(59);
    EXPECT_TRUE(ads.fullScreenShown());
    frames(1);
    EXPECT_FALSE(display.interstitial().shown);
    EXPECT_EQ(r.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    // The ad was not loaded again, so this show must end in a failure report and leave the earlier
    // events as they were.
    ad->show();
    frames(1);
    EXPECT_EQ(r.events.back(), "failed to show: The ad is not ready.");
    // The size is asserted first because the checks below index into the list. The request has to
    // be its first entry.
    ASSERT_GE(adLines.size(), 4u);
    EXPECT_NE(adLines[0].find("\"network\":\"primary\""), std::string::npos) << adLines[0];
    EXPECT_NE(adLines[0].find("\"kind\":\"interstitial\""), std::string::npos) << adLines[0];
    EXPECT_NE(adLines[0].find("\"unit\":\"unit-i\""), std::string::npos) << adLines[0];
    EXPECT_NE(adLines[0].find("\"what\":\"request\""), std::string::npos) << adLines[0];
}

TEST_F(AdNetworksTest, RewardedAdEndings) {
    struct Case {
        const char* name;
        // A pointer to the AdNetworks method that ends the ad, so one loop body can run each kind
        // of ending.
        bool (rt::AdNetworks::*end)(); // nullptr: it plays out
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"plays out", nullptr, {"reward", "closed"}},
        {"closed early", &rt::AdNetworks::closeShownAd, {"closed"}},
        {"clicked through", &rt::AdNetworks::clickShownAd, {"closed"}},
    };
    for (const Case& c : cases) {
        // A fresh runtime for each case keeps an ad or a report of one case out of the next.
        rt::Runtime local;
        auto& net = local.system<rt::AdNetworks>();
        net.configure(quick(), quick());
        auto ad = net.primary().createRewardedAd("unit-r");
        Recorder r;
        r.watch(*ad);
        ad->load({});
        for (int i = 0; i < 30; ++i) local.frame(kDt);
        ad->show();
        // Lets the ad play for one frame, so the ending below comes well before its 60 frames are
        // over.
        local.frame(kDt);
        if (c.end) {
            EXPECT_TRUE((net.*c.end)()) << c.name;
        }
        // More than the 60 frames of an ad, so one left alone plays out, and a stray second close
        // or late reward after an early ending would be caught.
        for (int i = 0; i < 70; ++i) local.frame(kDt);
        std::vector<std::string> want{"loaded", "opening"};
        // A reward comes before the close, and only when the ad plays out; closing or clicking
        // through early gives the close alone.
        want.insert(want.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(r.events, want) << c.name;
        EXPECT_FALSE(local.system<rt::AdDisplay>().interstitial().shown) << c.name;
    }
}

TEST_F(AdNetworksTest, WithoutAutoCloseTheAdWaitsForThePlayerAndAClosePastItsEndEarnsTheReward) {
    rt::AdNetworkSettings window = quick();
    // With this off, reaching the duration does not take the ad down; it stays until something
    // closes it.
    window.autoClose = false;
    struct Case {
        int framesPlayed;
        std::vector<std::string> after;
    };
    // 30 frames are half the ad and 200 are well past its 60, so the same close earns nothing in
    // the first case and the reward in the second.
    for (const Case& c : {Case{30, {"closed"}}, Case{200, {"reward", "closed"}}}) {
        rt::Runtime local;
        auto& net = local.system<rt::AdNetworks>();
        auto& shown = local.system<rt::AdDisplay>();
        net.configure(window, window);
        auto ad = net.primary().createRewardedAd("unit-r");
        Recorder r;
        r.watch(*ad);
        ad->load({});
        for (int i = 0; i < 30; ++i) local.frame(kDt);
        ad->show();
        for (int i = 0; i < c.framesPlayed; ++i) local.frame(kDt);
        ASSERT_TRUE(shown.interstitial().shown) << "still up after " << c.framesPlayed << " frames";
        // The display knows the ad is over from frame 60 on, although it is still up.
        EXPECT_EQ(shown.interstitial().playedOut(), c.framesPlayed >= 60);
        shown.closeInterstitial(); // the window's close (or skip) button
        local.frame(kDt);
        std::vector<std::string> want{"loaded", "opening"};
        want.insert(want.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(r.events, want) << c.framesPlayed;
    }
}

// What the display shows: the networks' house ads in turn (headline, call to action, picture),
// and the simulated playback error only on an ad that can fail to play, and only when asked.
TEST_F(AdNetworksTest, FullScreenAdsShowHouseAdsInTurnAndTheErrorButtonOnlyWhenAsked) {
    struct Case {
        bool rewarded, askForErrorButton, errorButton;
    };
    // The first case asks for the button on an interstitial and must not get it; the other two
    // show that a rewarded ad has it exactly when asked.
    for (const Case& c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        rt::Runtime local;
        auto& net = local.system<rt::AdNetworks>();
        auto& shown = local.system<rt::AdDisplay>();
        rt::AdNetworkSettings s = quick();
        s.errorButton = c.askForErrorButton;
        net.configure(s, s);
        std::vector<std::string> headlines;
        for (int n = 0; n < 2; ++n) {
            std::shared_ptr<rt::FullScreenAd> ad;
            if (c.rewarded) ad = net.primary().createRewardedAd("r");
            else ad = net.primary().createInterstitial("i");
            ad->load({});
            for (int f = 0; f < 30; ++f) local.frame(kDt);
            ad->show();
            // Read straight after show, without a frame in between: the display is filled by the
            // call itself.
            const rt::AdDisplay::Interstitial& i = shown.interstitial();
            ASSERT_TRUE(i.shown);
            EXPECT_EQ(i.errorButton, c.errorButton) << c.rewarded << c.askForErrorButton;
            EXPECT_FALSE(i.creative.callToAction.empty());
            EXPECT_FALSE(i.creative.picture.empty());
            headlines.push_back(i.creative.headline);
            // One full-screen ad can be up at a time, so the first has to go before the second
            // round can show its own.
            net.closeShownAd();
        }
        EXPECT_NE(headlines[0], headlines[1]) << "the next ad is the next house ad";
    }
}

TEST_F(AdNetworksTest, PlaybackErrorAndTheWindowsCloseButton) {
    ads.configure(quick(), quick());
    auto rewarded = ads.primary().createRewardedAd("r");
    auto inter = ads.primary().createInterstitial("i");
    Recorder rr, ri;
    rr.watch(*rewarded);
    ri.watch(*inter);
    rewarded->load({});
    inter->load({});
    frames(30);
    rewarded->show();
    // Refused because the rewarded ad is up. The refusal must reach this ad's own handlers and
    // leave the playing one alone.
    inter->show(); // one full-screen ad at a time
    frames(1);
    EXPECT_EQ(ri.events.back(), "failed to show: Another ad is showing.");
    EXPECT_TRUE(ads.failShownAd("decoder died"));
    // A playback error is the last event of the ad: neither a reward nor a close follows. The
    // report is there without another frame.
    EXPECT_EQ(rr.events, (std::vector<std::string>{"loaded", "opening", "failed to show: decoder died"}));
    EXPECT_FALSE(ads.closeShownAd()) << "nothing plays any more";

    // After the error the network must be free again, so a new ad has to load and show as usual.
    auto next = ads.primary().createInterstitial("i");
    Recorder rn;
    rn.watch(*next);
    next->load({});
    frames(30);
    next->show();
    // Closing from the display has to reach the network, which then ends the ad and reports the
    // close at once.
    display.closeInterstitial(); // what the window does on its close button
    EXPECT_FALSE(ads.fullScreenShown());
    EXPECT_EQ(rn.events.back(), "closed");
}

TEST_F(AdNetworksTest, OfflineFailsAtOnceNoFillAfterTheLatencyAndAReplacedAdStillReports) {
    rt::AdNetworkSettings offline = quick();
    offline.offline = true;
    ads.configure(offline, quick());
    Recorder r;
    {
        auto ad = ads.primary().createInterstitial("u");
        r.watch(*ad);
        ad->load({});
    } // dropped by its owner at once: the network still holds it until it has reported
    // Offline, the failure is there after a single frame instead of the 30 that a load takes.
    frames(1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"failed to load: Network error: the device is offline."}));

    rt::AdNetworkSettings empty = quick();
    // With a fill rate of 0 no request gets an ad, so the outcome does not depend on the random
    // draw.
    empty.fillRate = 0;
    ads.configure(empty, quick());
    auto ad = ads.primary().createInterstitial("u");
    Recorder r2;
    r2.watch(*ad);
    ad->load({});
    // Unlike being offline, having no fill is found out only when the load latency is over, so
    // nothing is reported at frame 29.
    frames(29);
    EXPECT_TRUE(r2.events.empty());
    frames(1);
    EXPECT_EQ(r2.events, (std::vector<std::string>{"failed to load: No fill."}));
}

TEST_F(AdNetworksTest, FillDrawsRepeatWithTheSeedAndLeaveTheGamesRandomAlone) {
    // Makes 40 requests in the given runtime and returns one digit for each, in order: 1 if it was
    // filled, 0 if not.
    auto outcomes = [](rt::Runtime& runtime) {
        auto& net = runtime.system<rt::AdNetworks>();
        rt::AdNetworkSettings s = quick();
        s.fillRate = 0.5;
        s.loadLatencyJitter = 0.5;
        net.configure(s, s);
        std::vector<std::shared_ptr<rt::InterstitialAd>> made;
        for (int i = 0; i < 40; ++i) {
            made.push_back(net.primary().createInterstitial("u"));
            made.back()->load({});
        }
        // 61 frames are one more than the 0.5 s latency with another 0.5 s added, so no request is
        // still pending when the pattern is read.
        for (int i = 0; i < 61; ++i) runtime.frame(kDt);
        std::string pattern;
        for (auto& ad : made) pattern += ad->isLoaded() ? '1' : '0';
        return pattern;
    };
    // a and b are built alike, so they must draw alike; the third makes no ad requests and serves
    // as the reference for the game's random numbers.
    rt::Runtime a, b, untouched;
    const std::string first = outcomes(a);
    EXPECT_EQ(first, outcomes(b));
    // With both digits present the equality above means something: two patterns of a single digit
    // would match without any draw being repeated.
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
    // After 40 requests the game's next random number is still the one a fresh runtime gives, so
    // the networks must draw from a generator of their own.
    EXPECT_EQ(a.random().next(), untouched.random().next());
}

// ---- banners --------------------------------------------------------------------------------

// The trace tells a banner as the player sees it: when it appears (its ad arrived while it was
// asked to show), not when it is asked, and when it goes; its slot is named by its place.
TEST_F(AdNetworksTest, ABannerAppearsAtItsPlaceOnceShownAndLoaded) {
    using P = rt::AdBanner::Position;
    using S = rt::AdBanner::Size;
    struct Case {
        S size;
        P position;
        // The expected places fit a 1280 x 720 screen. A 320 x 50 banner at the top starts at
        // (1280 - 320) / 2 = 480; a 300 x 250 one at the bottom left starts at y = 720 - 250 =
        // 470.
        rt::Rect rect;
        const char* slot;
    };
    const Case cases[] = {
        {S::Standard, P::Top, {480, 0, 320, 50}, "top"},
        {S::Standard, P::BottomRight, {960, 670, 320, 50}, "bottom-right"},
        {S::MediumRectangle, P::TopRight, {980, 0, 300, 250}, "top-right-large"},
        {S::MediumRectangle, P::BottomLeft, {0, 470, 300, 250}, "bottom-left-large"},
        {S::Standard, P::Top, {480, 0, 320, 50}, "top-2"}, // a second banner at one place
    };
    ads.configure(quick(), quick());
    // All cases share one runtime, because the last row gets "top-2" only if the first has already
    // taken "top".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Drops the lines of the case before, so the count of two below is this banner's alone.
        bannerLines.clear();
        auto banner = ads.primary().create("b", c.size, c.position);
        banner->show(); // before its ad arrives
        banner->loadAd();
        EXPECT_TRUE(display.banners().empty());
        EXPECT_TRUE(bannerLines.empty());
        frames(30);
        // Exactly one, so the banners of earlier cases must be off the display by now.
        ASSERT_EQ(display.banners().size(), 1u);
        EXPECT_EQ(display.banners()[0].rect, c.rect);
        EXPECT_TRUE(display.bannerShown(c.slot));
        banner->show(); // shown already: nothing to tell
        banner->hide();
        banner->hide();
        EXPECT_TRUE(display.banners().empty());
        const std::string slot = std::string("\"slot\":\"") + c.slot + "\"";
        // Two lines for two shows and two hides: repeating a state is not traced.
        ASSERT_EQ(bannerLines.size(), 2u);
        // The closing quote is part of the searched text, so "top" cannot match "top-2". The
        // search also relies on the slot being written right after the shown field.
        EXPECT_NE(bannerLines[0].find("\"shown\":true," + slot), std::string::npos) << bannerLines[0];
        EXPECT_NE(bannerLines[1].find("\"shown\":false," + slot), std::string::npos) << bannerLines[1];
    }
}

// ---- secondary network ----------------------------------------------------------------------

struct SecondaryRecorder : rt::SecondaryInitializationListener, rt::SecondaryLoadListener, rt::SecondaryShowListener {
    // Reports from start-up, loading and showing share one list, so their order across the three
    // listener interfaces is checked too.
    std::vector<std::string> events;
    void onInitializationComplete() override { events.push_back("init complete"); }
    void onInitializationFailed(const std::string& m) override { events.push_back("init failed: " + m); }
    void onAdLoaded(const std::string& p) override { events.push_back("loaded " + p); }
    void onAdFailedToLoad(const std::string& p, const std::string& m) override {
        events.push_back("failed to load " + p + ": " + m);
    }
    void onShowFailure(const std::string& p, const std::string& m) override {
        events.push_back("show failed " + p + ": " + m);
    }
    void onShowStart(const std::string& p) override { events.push_back("start " + p); }
    void onShowClick(const std::string& p) override { events.push_back("click " + p); }
    void onShowComplete(const std::string& p, rt::SecondaryCompletionState s) override {
        // The state is kept as its number. The tests below see 1 for an ad played out or clicked,
        // 0 for one skipped or closed, and 2 for a playback error.
        events.push_back("complete " + p + " " + std::to_string(int(s)));
    }
};

TEST_F(AdNetworksTest, SecondaryServesNothingWhenItsStartUpFails) {
    rt::AdNetworkSettings fails = quick();
    fails.initFails = true;
    ads.configure(quick(), fails);
    auto rec = std::make_shared<SecondaryRecorder>();
    ads.secondary().initialize("game", true, rec);
    // Start-up takes its 15 frames even when it is going to fail, so the calls below come after
    // the failure is known.
    frames(15);
    ads.secondary().load("video", rec);
    ads.secondary().show("video", rec);
    std::string bannerError;
    // Banners report through a pair of callbacks instead of the listener, so their error is caught
    // separately.
    ads.secondary().banner().load("banner", [] {}, [&](const std::string& m) { bannerError = m; });
    frames(1);
    // Loading and showing are both answered with an error rather than silence, so a caller waiting
    // for a report is not left hanging.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"init failed: Initialisation failed.",
                                                     "failed to load video: The network is not initialised.",
                                                     "show failed video: The network is not initialised."}));
    EXPECT_EQ(bannerError, rt::SecondaryAdNetwork::kNotInitialized);
    EXPECT_FALSE(display.interstitial().shown);
}

TEST_F(AdNetworksTest, SecondaryPlacementShowsEndWithTheirCompletionStates) {
    struct Case {
        const char* name;
        bool (rt::AdNetworks::*end)();
        std::vector<std::string> tail;
    };
    const Case cases[] = {
        {"plays out", nullptr, {"complete video 1"}},
        {"skipped", &rt::AdNetworks::skipShownAd, {"complete video 0"}},
        {"closed", &rt::AdNetworks::closeShownAd, {"complete video 0"}},
        {"clicked", &rt::AdNetworks::clickShownAd, {"click video", "complete video 1"}},
    };
    for (const Case& c : cases) {
        rt::Runtime local;
        auto& net = local.system<rt::AdNetworks>();
        net.configure(quick(), quick());
        auto rec = std::make_shared<SecondaryRecorder>();
        net.secondary().initialize("game", false, rec);
        for (int i = 0; i < 15; ++i) local.frame(kDt);
        net.secondary().load("video");       // no listener: reported to nobody
        // The same placement is loaded twice, but the list below holds one "loaded video", the one
        // for the call that passed a listener.
        net.secondary().load("video", rec);
        for (int i = 0; i < 30; ++i) local.frame(kDt);
        ASSERT_TRUE(net.secondary().isLoaded("video")) << c.name;
        net.secondary().show("video", rec);
        // As on the primary network, a show uses the loaded ad up at once.
        EXPECT_FALSE(net.secondary().isLoaded("video")) << c.name;
        local.frame(kDt);
        if (c.end) {
            EXPECT_TRUE((net.*c.end)()) << c.name;
        }
        // Long enough for an untouched ad to reach its 60 frames, and for a second completion
        // report to turn up if an early ending caused one.
        for (int i = 0; i < 70; ++i) local.frame(kDt);
        std::vector<std::string> want{"init complete", "loaded video", "start video"};
        // A click counts as completion here: "click video" is followed by state 1. On the primary
        // network a rewarded ad that is clicked through closes without its reward.
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(rec->events, want) << c.name;
    }
}

TEST_F(AdNetworksTest, SecondaryPlaybackErrorAndShowingWhatIsNotLoaded) {
    ads.configure(quick(), quick());
    auto rec = std::make_shared<SecondaryRecorder>();
    ads.secondary().initialize("game", false, rec);
    frames(15);
    // Nothing is loaded yet, so this is refused; the refusal must not spoil the load and show that
    // follow.
    ads.secondary().show("video", rec);
    ads.secondary().load("video", rec);
    frames(30);
    ads.secondary().show("video", rec);
    frames(1);
    EXPECT_TRUE(ads.failShownAd());
    // A failure before the ad starts arrives as "show failed"; one during playback arrives as a
    // completion with state 2, after the start was reported.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"init complete",
                                                     "show failed video: The placement has no ad loaded.",
                                                     "loaded video", "start video", "complete video 2"}));
}

TEST_F(AdNetworksTest, AListenerThatIsGoneTakesNoReport) {
    ads.configure(quick(), quick());
    auto rec = std::make_shared<SecondaryRecorder>();
    ads.secondary().initialize("game", false, rec);
    frames(15);
    ads.secondary().load("video", rec);
    // Watches the listener without keeping it alive, so the test can tell whether the network
    // holds on to it.
    std::weak_ptr<SecondaryRecorder> weak = rec;
    // Drops the last owner while the load is still under way, so its report comes due with nobody
    // to take it.
    rec.reset();
    frames(30); // must not crash under the sanitizers
    // Expired means the network kept no owning pointer to the listener, not even for the pending
    // load.
    EXPECT_TRUE(weak.expired());
    // The load itself goes through without its listener; only the report is lost.
    EXPECT_TRUE(ads.secondary().isLoaded("video"));
}

} // namespace
