/*
 * Joins the two simulated networks into one system: both write to the runtime's trace and one
 * AdDisplay, and both advance by the same step at the end of a frame. Code that answers a playing
 * full-screen ad need not know whose it is, since the answer is offered to the primary first and
 * then to the secondary.
 */
#include "platform/adnetworks/AdNetworks.h"

#include "platform/adnetworks/AdDisplay.h"
#include "platform/core/Runtime.h"

namespace rt {

namespace {
AdNetworkSettings secondaryDefaults() {
    AdNetworkSettings s;
    s.seed = 2; // its own draws, apart from the primary's
    return s;
}
} // namespace

AdNetworks::AdNetworks(Runtime& runtime)
    : runtime_(runtime), primary_(runtime.trace(), runtime.system<AdDisplay>()),
      secondary_(runtime.trace(), runtime.system<AdDisplay>()) {
    secondary_.configure(secondaryDefaults());
}

void AdNetworks::configure(const AdNetworkSettings& primary, const AdNetworkSettings& secondary) {
    primary_.configure(primary);
    secondary_.configure(secondary);
}

bool AdNetworks::endShown(SimulatedAdNetwork::End how, const std::string& error) {
    // The || stops at the first network that ended an ad, so one answer cannot end two.
    return primary_.endPlaying(how, error) || secondary_.endPlaying(how, error);
}

bool AdNetworks::closeShownAd() { return endShown(SimulatedAdNetwork::End::Closed); }
bool AdNetworks::skipShownAd() { return endShown(SimulatedAdNetwork::End::Skipped); }
bool AdNetworks::clickShownAd() { return endShown(SimulatedAdNetwork::End::ClickedThrough); }
bool AdNetworks::failShownAd(const std::string& error) {
    return endShown(SimulatedAdNetwork::End::PlaybackError, error);
}

void AdNetworks::frameEnd() {
    // Unscaled time keeps ad latencies independent of the game's time scale.
    const double dt = runtime_.time().unscaledDeltaTime();
    primary_.tick(dt);
    secondary_.tick(dt);
}

} // namespace rt
