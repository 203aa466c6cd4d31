#pragma once
// The ad facade: the one component through which the game shows ads. It survives every scene
// load; a copy that a reloaded scene brings along removes itself. The banner slots stay empty
// until the primary network's start-up creates them; until then every banner call does nothing.
// The two networks are the runtime's rt::AdNetworks system; the facade starts them once, when
// the surviving facade starts, and shows their interstitials and rewarded videos.
#include <functional>
#include <memory>
#include <string>

#include "platform/adnetworks/AdBanner.h"
#include "platform/adnetworks/Fwd.h"
#include "platform/adnetworks/InterstitialAd.h"
#include "platform/adnetworks/RewardedAd.h"
#include "platform/adnetworks/SecondaryAdListeners.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fwd.h"

namespace rt {
class AdBannerFactory;
}

class ADManager : public rt::Component {
public:
    // Identifiers the defaults fall back to: the simulated primary network's test units.
    static constexpr const char* kTestBannerID = "test/banner";
    static constexpr const char* kTestInterstitialID = "test/interstitial";
    static constexpr const char* kTestRewardedID = "test/rewarded";

    // Secondary network (start-up and full-screen ads).
    std::string gameID;
    std::string bannerPlacement;
    std::string interstitialPlacement;
    std::string rewardedVideoPlacement;

    // Banner slots of the primary network, created at run time.
    std::unique_ptr<rt::AdBanner> bannerSmartTop;
    std::unique_ptr<rt::AdBanner> bannerBottomLeftSmall;
    std::unique_ptr<rt::AdBanner> bannerBottomRightSmall;
    std::unique_ptr<rt::AdBanner> bannerTopRightLarge;
    std::unique_ptr<rt::AdBanner> bannerTopLeftLarge;
    std::unique_ptr<rt::AdBanner> bannerBottomRightLarge;
    std::unique_ptr<rt::AdBanner> bannerBottomLeftLarge;
    std::unique_ptr<rt::AdBanner> bannerTopLeftSmall;
    std::unique_ptr<rt::AdBanner> bannerTopRightSmall;
    // The current primary full-screen ads; every request replaces them (the network keeps a
    // replaced one until it has reported).
    std::shared_ptr<rt::InterstitialAd> interstitial;
    std::shared_ptr<rt::RewardedAd> rewardedAd;

private:
    static rt::Ref<ADManager> _instance;

public:
    std::string bannerSmartID = kTestBannerID;
    std::string bannerBottomLeftSmallAU = kTestBannerID;
    std::string bannerBottomRightSmallAU = kTestBannerID;
    std::string bannerTopLeftSmallAU = kTestBannerID;
    std::string bannerTopRightSmallAU = kTestBannerID;
    std::string bannerBottomRightLargeAU = kTestBannerID;
    std::string bannerBottomLeftLargeAU = kTestBannerID;
    std::string bannerTopLeftLargeAU = kTestBannerID;
    std::string bannerTopRightLargeAU = kTestBannerID;
    std::string interstitialID = kTestInterstitialID;
    std::string rewardedVideoID = kTestRewardedID;
    bool isRewardedLoaded = false;
    bool TestADS = false;

    // The singleton; when none has woken yet, the first facade in the scenes of `runtime` (the
    // caller's own). Empty only when no facade exists at all.
    static rt::Ref<ADManager> Instance(rt::Runtime& runtime);

    void ShowSmartTopBanner();
    void HideSmartTopBanner();
    void ShowBannerTopLeftSmall();
    void HideBannerTopLeftSmall();
    void ShowBannerTopRightSmall();
    void HideBannerTopRightSmall();
    void ShowBannerBottomLeftSmall();
    void HideBannerBottomLeftSmall();
    void ShowBannerBottomRightSmall();
    void HideBannerBottomRightSmall();
    void ShowBannerTopLeftLarge();
    void HideBannerTopLeftLarge();
    void ShowBannerTopRightLarge();
    void HideBannerTopRightLarge();
    void ShowBannerBottomLeftLarge();
    void HideBannerBottomLeftLarge();
    void ShowBannerBottomRightLarge();
    void HideBannerBottomRightLarge();
    void HideAllBanner();

    // Full-screen ads.
    void GamePlay();
    void ShowPrimaryInterstitial();
    void ShowSecondaryInterstitial();
    bool isRewardedVideoAvailable();
    void ShowPrimaryRewardedVideo();
    void ShowSecondaryRewardedVideo();
    void LoadBanner();

    // Creates the nine slots with the primary network's banners, each loaded and hidden at
    // once. Called once, by the facade's start-up when the primary network is ready.
    void CreateBannerSlots(rt::AdBannerFactory& network);
    bool BannerSlotsCreated() const { return bannerSmartTop != nullptr; }

    // The secondary network's start-up, 3 s after the facade's.
    void InIt();

    // First wait after a failed primary load, and the longest; see RetryAfterFailedLoad.
    static constexpr double kFirstRetryDelay = 1.0;
    static constexpr double kMaxRetryDelay = 60.0;

    void wake() override;
    void start() override;
    static void describe(rt::TypeBuilder<ADManager>& t);

private:
    class SecondaryListener;
    struct Retry {
        double delay = kFirstRetryDelay;
        bool pending = false;
    };

    rt::AdNetworks& networks();
    void StartUp();
    void RequestInterstitial();
    void RequestRewardedAd();
    void RetryAfterFailedLoad(Retry& retry, void (ADManager::*request)());
    rt::Sequence AfterGameSeconds(double seconds, std::function<void()> work);

    // Secondary network reports.
    void OnSecondaryInitializationComplete();
    void OnSecondaryAdLoaded(const std::string& placement);
    void OnSecondaryAdFailedToLoad(const std::string& placement);
    void OnSecondaryShowFailure(const std::string& placement);
    void OnSecondaryShowComplete(const std::string& placement, rt::SecondaryCompletionState state);

    std::shared_ptr<SecondaryListener> listener_;
    bool startedUp_ = false;
    Retry interstitialRetry_, rewardedRetry_;
};
