/*
 * Simulates an ad network's start-up and the loading and showing of its ads. Results are not
 * reported from inside the call that asks for them: they wait on the schedule, and the handlers
 * run when its clock reaches them. A load's outcome travels as an error text, where empty means
 * that an ad arrived. Full-screen ads move through their states here, while startPlaying runs the
 * playing and calls back with how it ended.
 */
#include "platform/adnetworks/PrimaryAdNetwork.h"

#include "platform/adnetworks/AdDisplay.h"
#include "platform/adnetworks/PrimaryBanner.h"
#include "platform/adnetworks/SdkCallback.h"

namespace rt {

PrimaryAdNetwork::PrimaryAdNetwork(Trace& trace, AdDisplay& display) : SimulatedAdNetwork("primary", trace, display) {}

void PrimaryAdNetwork::setAppPausedWhileFullScreen(bool on) {
    pauseApp_ = on;
    trace("config", "", on ? "pause app while full screen: on" : "pause app while full screen: off");
}

void PrimaryAdNetwork::setRequestConfiguration(const RequestConfiguration& c) {
    requestConfig_ = c;
    trace("config", "", "child-directed: " + childTag());
}

std::string PrimaryAdNetwork::childTag() const {
    switch (requestConfig_.tagForChildDirectedTreatment) {
    case RequestConfiguration::ChildDirected::Yes: return "yes";
    case RequestConfiguration::ChildDirected::No: return "no";
    case RequestConfiguration::ChildDirected::Unspecified: break;
    }
    return "unspecified";
}

void PrimaryAdNetwork::initialize(std::function<void()> onComplete) {
    trace("init", "", "request");
    // Only the first call schedules a start-up; a later one is traced, but its onComplete is not
    // kept.
    if (initStarted_) return;
    initStarted_ = true;
    schedule().after(settings().initLatency, [this, onComplete = std::move(onComplete)] {
        initialized_ = true;
        trace("init", "", "complete");
        // A real SDK calls back on a thread of its own. Waiting for it here keeps the moment the
        // work reaches the main queue fixed (before this frame ends), so headless runs repeat.
        if (onComplete) runSdkCallback(onComplete);
    });
}

std::unique_ptr<AdBanner> PrimaryAdNetwork::create(const std::string& adUnitId, AdBanner::Size size,
                                                   AdBanner::Position position) {
    // The slot is named by its place, as a script checks it: "top", "top-left", ...,
    // "bottom-right-large"; a second banner at one place gets "-2", and so on.
    static const char* const kPlaces[] = {"top", "top-left", "top-right", "bottom-left", "bottom-right"};
    // kPlaces is indexed by the enumerator's value, so its order must match AdBanner::Position.
    std::string place = std::string(kPlaces[int(position)]) + (size == AdBanner::Size::MediumRectangle ? "-large" : "");
    // Counted per place and size: a second medium rectangle at the bottom right makes 2 and gets
    // "bottom-right-large-2", while a standard banner there still starts at "bottom-right".
    const int made = ++bannersMade_[place];
    const std::string slot = made == 1 ? place : place + "-" + std::to_string(made);
    return std::make_unique<PrimaryBanner>(*this, display(), slot, adUnitId, size, position);
}

std::shared_ptr<InterstitialAd> PrimaryAdNetwork::createInterstitial(const std::string& adUnitId) {
    return std::make_shared<InterstitialAd>(*this, adUnitId);
}

std::shared_ptr<RewardedAd> PrimaryAdNetwork::createRewardedAd(const std::string& adUnitId) {
    return std::make_shared<RewardedAd>(*this, adUnitId);
}

const char* PrimaryAdNetwork::kindName(const FullScreenAd& ad) {
    return ad.kind() == FullScreenAd::Kind::Interstitial ? "interstitial" : "rewarded";
}

void PrimaryAdNetwork::loadBanner(PrimaryBanner& banner) {
    trace("banner", banner.adUnitId(), "request");
    // Drawn at the request, before the delay, so the order of the requests decides which draw each
    // load gets, not the order in which they finish.
    const std::string error = drawLoadOutcome();
    // The banner may be destroyed before its load reports. The weak pointer then fails to lock and
    // loadEnded is skipped, while the copied unit still lets the result be traced.
    std::weak_ptr<PrimaryBanner*> weak = banner.self_;
    const std::string unit = banner.adUnitId();
    schedule().after(loadDelay(), [this, weak, error, unit] {
        trace("banner", unit, error.empty() ? "loaded" : "failed", error);
        if (auto b = weak.lock()) (*b)->loadEnded(error.empty());
    });
}

void PrimaryAdNetwork::loadFullScreen(std::shared_ptr<FullScreenAd> ad) {
    trace(kindName(*ad), ad->adUnitId(), "request");
    const std::string error = drawLoadOutcome();
    // The schedule holds the ad until it has reported, whoever else still holds it.
    schedule().after(loadDelay(), [this, ad, error] {
        if (error.empty()) {
            ad->state_ = FullScreenAd::State::Loaded;
            trace(kindName(*ad), ad->adUnitId(), "loaded");
            FullScreenAd::fire(ad->loaded_);
        } else {
            ad->state_ = FullScreenAd::State::FailedToLoad;
            trace(kindName(*ad), ad->adUnitId(), "failed", error);
            FullScreenAd::fire(ad->failedToLoad_, error);
        }
    });
}

void PrimaryAdNetwork::showFullScreen(std::shared_ptr<FullScreenAd> ad) {
    const char* kind = kindName(*ad);
    // Shared by both refusals below. The ad's state is left alone, so one refused because another
    // is playing stays Loaded and can be shown later.
    auto failToShow = [this, ad, kind](const std::string& error) {
        trace(kind, ad->adUnitId(), "failed to show", error);
        // A zero delay still goes through the schedule, so the handlers run after show() has
        // returned, not inside it.
        schedule().after(0, [ad, error] { FullScreenAd::fire(ad->failedToShow_, error); });
    };
    if (!ad->isLoaded()) return failToShow("The ad is not ready.");
    const std::string label = std::string(ad->kind() == FullScreenAd::Kind::Interstitial ? "Interstitial" : "Rewarded ad") +
                              " (" + ad->adUnitId() + ")";
    const bool rewarded = ad->kind() == FullScreenAd::Kind::Rewarded;
    const bool started = startPlaying(label, rewarded, [this, ad, kind](End how, const std::string& error) {
        // Set before any handler runs, so a handler that asks isLoaded() already gets false for
        // this ad.
        ad->state_ = FullScreenAd::State::Done;
        // A playback error reports failed to show and nothing else; closed is not fired for it.
        if (how == End::PlaybackError) {
            trace(kind, ad->adUnitId(), "failed to show", error);
            FullScreenAd::fire(ad->failedToShow_, error);
            return;
        }
        if (how == End::ClickedThrough) trace(kind, ad->adUnitId(), "click");
        // The reward comes before closed, so a closed handler can already tell whether it was
        // earned.
        if (how == End::Finished && ad->kind() == FullScreenAd::Kind::Rewarded) {
            trace(kind, ad->adUnitId(), "reward");
            FullScreenAd::fire(ad->earnedReward_);
        }
        trace(kind, ad->adUnitId(), "closed");
        FullScreenAd::fire(ad->closed_);
    });
    if (!started) return failToShow("Another ad is showing.");
    // Reached only once startPlaying has accepted the ad.
    ad->state_ = FullScreenAd::State::Showing;
    trace(kind, ad->adUnitId(), "show");
    // Holding the ad in the lambda keeps it alive until opening has been reported, even if its
    // owner lets go of it meanwhile.
    schedule().after(0, [ad] { FullScreenAd::fire(ad->opening_); });
}

} // namespace rt
