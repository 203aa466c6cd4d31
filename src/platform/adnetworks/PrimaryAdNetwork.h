#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/adnetworks/AdBannerFactory.h"
#include "platform/adnetworks/AdRequest.h"
#include "platform/adnetworks/Fwd.h"
#include "platform/adnetworks/InterstitialAd.h"
#include "platform/adnetworks/RewardedAd.h"
#include "platform/adnetworks/SimulatedAdNetwork.h"

namespace rt {

// The primary ad network: banners by ad unit, size and position, interstitials and rewarded
// ads. Its initialisation-complete callback runs on a thread of the network, as a real SDK's
// does: whatever the game does there must be handed to the main loop (MainThreadQueue).
// All other reports arrive on the main loop, in the frame's end phase.
class PrimaryAdNetwork : public SimulatedAdNetwork, public AdBannerFactory {
public:
    PrimaryAdNetwork(Trace& trace, AdDisplay& display);

    // The mobile option that pauses the app while a full-screen ad covers it. Kept and traced;
    // the simulation has no app to pause.
    void setAppPausedWhileFullScreen(bool on);
    bool appPausedWhileFullScreen() const { return pauseApp_; }

    void setRequestConfiguration(const RequestConfiguration& c);
    const RequestConfiguration& requestConfiguration() const { return requestConfig_; }

    // Completes after the settings' initLatency; `onComplete` then runs once, on another thread,
    // and has returned before the frame ends. A second call only adds no new start-up.
    void initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }

    std::unique_ptr<AdBanner> create(const std::string& adUnitId, AdBanner::Size size,
                                     AdBanner::Position position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId);
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId);

private:
    friend class FullScreenAd;
    friend class PrimaryBanner;
    static const char* kindName(const FullScreenAd& ad);
    void loadFullScreen(std::shared_ptr<FullScreenAd> ad);
    void showFullScreen(std::shared_ptr<FullScreenAd> ad);
    void loadBanner(PrimaryBanner& banner);
    std::string childTag() const;

    bool pauseApp_ = false;
    RequestConfiguration requestConfig_;
    bool initStarted_ = false;
    bool initialized_ = false;
    std::map<std::string, int> bannersMade_; // by place
};

} // namespace rt
