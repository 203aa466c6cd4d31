#include "platform/adnetworks/SimulatedAdNetwork.h"

#include <utility>

#include "platform/adnetworks/AdDisplay.h"
#include "platform/adnetworks/HouseAds.h"
#include "platform/core/Trace.h"

namespace rt {

SimulatedAdNetwork::SimulatedAdNetwork(std::string name, Trace& trace, AdDisplay& display)
    : name_(std::move(name)), trace_(trace), display_(display) {
    configure({});
}

void SimulatedAdNetwork::configure(const AdNetworkSettings& s) {
    settings_ = s;
    random_.reseed(s.seed);
}

void SimulatedAdNetwork::tick(double realDt) {
    if (playing_) {
        played_ += realDt;
        display_.setPlayed(played_);
        if (settings_.autoClose && played_ + 1e-7 >= settings_.fullScreenDuration) finishPlaying(End::Finished, "");
    }
    schedule_.advance(realDt);
}

bool SimulatedAdNetwork::endPlaying(End how, const std::string& error) {
    if (!playing_) return false;
    // Closed once it has played out, the ad was watched to its end.
    if (how == End::Closed && played_ + 1e-7 >= settings_.fullScreenDuration) how = End::Finished;
    finishPlaying(how, error);
    return true;
}

void SimulatedAdNetwork::trace(const std::string& kind, const std::string& unit, const std::string& what,
                               const std::string& error) const {
    if (!trace_.on()) return;
    TraceFields f{{"network", name_}, {"kind", kind}, {"unit", unit}, {"what", what}};
    if (!error.empty()) f.emplace_back("error", error);
    trace_.event("ad", f);
}

std::string SimulatedAdNetwork::drawLoadOutcome() {
    if (settings_.offline) return kOffline;
    // A draw for every load, even at a fill of 1, so changing the fill keeps the later draws.
    const double u = double(random_.next() >> 11) / double(uint64_t(1) << 53);
    return u < settings_.fillRate ? "" : kNoFill;
}

double SimulatedAdNetwork::loadDelay() {
    if (settings_.offline) return 0; // refused before anything goes out
    double d = settings_.loadLatency;
    if (settings_.loadLatencyJitter > 0)
        d += settings_.loadLatencyJitter * (double(random_.next() >> 11) / double(uint64_t(1) << 53));
    return d;
}

bool SimulatedAdNetwork::startPlaying(const std::string& label, bool skippable,
                                      std::function<void(End, const std::string&)> ended) {
    if (display_.interstitial().shown) return false; // one full-screen ad at a time, of either network
    playing_ = true;
    played_ = 0;
    ended_ = std::move(ended);
    AdDisplay::Interstitial ad;
    ad.label = label;
    ad.creative = HouseAds::fullScreen(adsShown_++);
    ad.skippable = skippable;
    ad.errorButton = skippable && settings_.errorButton;
    ad.duration = settings_.fullScreenDuration;
    display_.showInterstitial(ad, [this](AdDisplay::Answer a) {
        // The player's answer in the window; the display has already hidden the ad.
        switch (a) {
        case AdDisplay::Answer::Close: endPlaying(End::Closed); break;
        case AdDisplay::Answer::Click: endPlaying(End::ClickedThrough); break;
        case AdDisplay::Answer::PlaybackError: endPlaying(End::PlaybackError, kPlaybackError); break;
        }
    });
    return true;
}

void SimulatedAdNetwork::finishPlaying(End how, const std::string& error) {
    playing_ = false;
    display_.hideInterstitial();
    auto ended = std::move(ended_);
    ended_ = nullptr;
    if (ended) ended(how, error);
}

} // namespace rt
