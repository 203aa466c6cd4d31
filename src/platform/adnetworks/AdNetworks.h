#pragma once
// The two simulated ad networks as one runtime system, which the ad facade finds:
//
//   auto& ads = runtime.system<rt::AdNetworks>();
//   ads.configure(primarySettings, secondarySettings);   // before the facade starts
//   ads.primary().createInterstitial("unit")->load({});
//
// Both networks run on real time counted frame by frame (frameEnd), so a headless run with a
// fixed step repeats exactly. What they show goes to rt::AdDisplay, which the window draws. The
// player's (or a script's) answers to a playing full-screen ad are the *ShownAd calls.
#include <string>

#include "platform/adnetworks/PrimaryAdNetwork.h"
#include "platform/adnetworks/SecondaryAdNetwork.h"
#include "platform/core/Fwd.h"
#include "platform/core/System.h"

namespace rt {

class AdNetworks : public System {
public:
    explicit AdNetworks(Runtime& runtime);

    void configure(const AdNetworkSettings& primary, const AdNetworkSettings& secondary);
    PrimaryAdNetwork& primary() { return primary_; }
    SecondaryAdNetwork& secondary() { return secondary_; }

    // A full-screen ad of either network is playing.
    bool fullScreenShown() const { return primary_.playing() || secondary_.playing(); }
    // Each returns false when no full-screen ad plays. Closing or skipping ends it early (a
    // rewarded ad then pays nothing); a click-through ends it as watched; a playback error ends
    // it as failed (the primary reports failed to show, the secondary an error completion).
    bool closeShownAd();
    bool skipShownAd();
    bool clickShownAd();
    bool failShownAd(const std::string& error = SimulatedAdNetwork::kPlaybackError);

    void frameEnd() override;

private:
    bool endShown(SimulatedAdNetwork::End how, const std::string& error = "");

    Runtime& runtime_;
    PrimaryAdNetwork primary_;
    SecondaryAdNetwork secondary_;
};

} // namespace rt
