/*
 * Forwards an ad's load and show to its network, which moves the state on and fires the ad's
 * handler lists.
 */
#include "platform/adnetworks/FullScreenAd.h"

#include "platform/adnetworks/PrimaryAdNetwork.h"

namespace rt {

FullScreenAd::FullScreenAd(PrimaryAdNetwork& network, Kind kind, std::string adUnitId)
    : network_(network), kind_(kind), adUnitId_(std::move(adUnitId)) {}

void FullScreenAd::load(const AdRequest&) {
    // Any state but New returns here, so even a failed ad cannot be loaded again; a retry takes a
    // new ad.
    if (state_ != State::New) return;
    state_ = State::Loading;
    // A shared_ptr must already own the ad, or shared_from_this throws.
    network_.loadFullScreen(shared_from_this());
}

void FullScreenAd::show() { network_.showFullScreen(shared_from_this()); }

void FullScreenAd::fire(const std::vector<std::function<void()>>& hs) {
    auto copy = hs; // a handler may subscribe more
    for (auto& h : copy)
        if (h) h();
}

void FullScreenAd::fire(const std::vector<std::function<void(const std::string&)>>& hs, const std::string& e) {
    auto copy = hs;
    for (auto& h : copy)
        if (h) h(e);
}

} // namespace rt
