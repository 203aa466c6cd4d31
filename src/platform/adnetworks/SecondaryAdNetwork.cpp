/*
 * Runs placements by name and reports to listeners it holds weakly. Start-up moves init_ from
 * NotStarted through Starting to Ready or Failed, and loads and shows are refused unless it is
 * Ready. A successful load marks its placement in loaded_, and a show that starts spends the mark.
 * Each listener report locks the weak pointer first, so a listener that has gone is passed over
 * while the trace is still written.
 */
#include "platform/adnetworks/SecondaryAdNetwork.h"

namespace rt {

SecondaryAdNetwork::SecondaryAdNetwork(Trace& trace, AdDisplay& display)
    : SimulatedAdNetwork("secondary", trace, display) {}

void SecondaryAdNetwork::initialize(const std::string& gameId, bool testMode,
                                    std::shared_ptr<SecondaryInitializationListener> listener) {
    trace("init", gameId, testMode ? "request (test mode)" : "request");
    // Start-up is tried once. Later calls, even after a failure, are traced but their listener
    // hears nothing.
    if (init_ != InitState::NotStarted) return;
    init_ = InitState::Starting;
    gameId_ = gameId;
    testMode_ = testMode;
    std::weak_ptr<SecondaryInitializationListener> weak = listener;
    // Decided from the settings at the time of the call, so reconfiguring during the latency does
    // not change the result.
    const bool fails = settings().offline || settings().initFails || gameId.empty();
    // Offline takes precedence, then an empty game id, then initFails. The text is filled in even
    // on success, so it has meaning only together with fails.
    const std::string why = settings().offline ? kOffline : gameId.empty() ? "No game id." : "Initialisation failed.";
    schedule().after(settings().initLatency, [this, weak, fails, why] {
        init_ = fails ? InitState::Failed : InitState::Ready;
        trace("init", gameId_, fails ? "failed" : "complete", fails ? why : "");
        if (auto l = weak.lock()) {
            if (fails) l->onInitializationFailed(why);
            else l->onInitializationComplete();
        }
    });
}

std::string SecondaryAdNetwork::refusal() const {
    // Starting and Failed give the same reason as NotStarted; an empty result means the request
    // may go ahead.
    if (init_ != InitState::Ready) return kNotInitialized;
    return "";
}

void SecondaryAdNetwork::load(const std::string& placement, std::shared_ptr<SecondaryLoadListener> listener) {
    trace("placement", placement, listener ? "request" : "request (no listener)");
    std::string error = refusal();
    // A refused load skips both loadDelay and drawLoadOutcome, so it uses none of the network's
    // random draws, and it reports at the next advance.
    const double delay = error.empty() ? loadDelay() : 0;
    if (error.empty()) error = drawLoadOutcome();
    std::weak_ptr<SecondaryLoadListener> weak = listener;
    const bool listened = listener != nullptr;
    schedule().after(delay, [this, placement, error, weak, listened] {
        // A placement keeps an ad it has until that ad is shown.
        if (error.empty()) loaded_[placement] = true;
        trace("placement", placement, error.empty() ? "loaded" : "failed", error);
        if (!listened) return;
        if (auto l = weak.lock()) {
            if (error.empty()) l->onAdLoaded(placement);
            else l->onAdFailedToLoad(placement, error);
        }
    });
}

bool SecondaryAdNetwork::isLoaded(const std::string& placement) const {
    auto it = loaded_.find(placement);
    // Both tests are needed: a placement that was never loaded has no entry, while one whose ad
    // was shown has an entry holding false. Using find adds no entry for an unknown name.
    return it != loaded_.end() && it->second;
}

void SecondaryAdNetwork::show(const std::string& placement, std::shared_ptr<SecondaryShowListener> listener) {
    std::weak_ptr<SecondaryShowListener> weak = listener;
    // Traces at once but tells the listener through the schedule, so onShowFailure does not run
    // inside show(). The caller must keep the listener alive until then.
    auto fail = [this, placement, weak](const std::string& error) {
        trace("placement", placement, "failed to show", error);
        schedule().after(0, [placement, weak, error] {
            if (auto l = weak.lock()) l->onShowFailure(placement, error);
        });
    };
    // Start-up is checked before the placement, so before Ready the reason given is the start-up
    // one, whatever was asked for.
    if (std::string why = refusal(); !why.empty()) return fail(why);
    if (!isLoaded(placement)) return fail(kNotReady);
    // Every placement reports whether it was watched to the end or skipped.
    const bool started = startPlaying("Video ad (" + placement + ")", true, [this, placement, weak](End how, const std::string&) {
        // Finished and ClickedThrough both stay Completed. A click therefore gives two reports,
        // onShowClick and then onShowComplete with Completed.
        SecondaryCompletionState state = SecondaryCompletionState::Completed;
        if (how == End::Closed || how == End::Skipped) state = SecondaryCompletionState::Skipped;
        if (how == End::PlaybackError) state = SecondaryCompletionState::Error;
        if (how == End::ClickedThrough) {
            trace("placement", placement, "click");
            if (auto l = weak.lock()) l->onShowClick(placement);
        }
        trace("placement", placement,
              state == SecondaryCompletionState::Skipped ? "skipped"
              : state == SecondaryCompletionState::Error ? "error"
                                                         : "completed");
        // Locked afresh, because the listener may have been released during onShowClick.
        if (auto l = weak.lock()) l->onShowComplete(placement, state);
    });
    // Returns before the mark is cleared, so a placement refused as busy keeps its ad for a later
    // show.
    if (!started) return fail(kBusy);
    loaded_[placement] = false; // one show per loaded ad
    trace("placement", placement, "show");
    // Queued for the next advance, so onShowStart arrives after show() has returned.
    schedule().after(0, [placement, weak] {
        if (auto l = weak.lock()) l->onShowStart(placement);
    });
}

void SecondaryAdNetwork::loadBanner(const std::string& placement, std::function<void()> onLoad,
                                    std::function<void(const std::string&)> onError) {
    trace("banner", placement, "request");
    std::string error = refusal();
    const double delay = error.empty() ? loadDelay() : 0;
    if (error.empty()) error = drawLoadOutcome();
    // Unlike the listeners, these callbacks are held by the schedule itself, so whatever they
    // capture by reference must outlive the delay.
    schedule().after(delay, [this, placement, error, onLoad = std::move(onLoad), onError = std::move(onError)] {
        trace("banner", placement, error.empty() ? "loaded" : "failed", error);
        if (error.empty()) {
            // One banner_ serves all placements: a load for any of them sets the flag, and a
            // failed load leaves it as it was.
            banner_.loaded_ = true;
            if (onLoad) onLoad();
        } else if (onError) {
            onError(error);
        }
    });
}

} // namespace rt
