#include "ads/ADManager.h"
// The ad facade.
//   singleton ........ Instance, wake
//   banner slots ..... Show*/Hide* operations, HideAllBanner, CreateBannerSlots
//   start-up ......... start, StartUp, InIt, secondary initialisation report
//   full-screen ads .. primary requests and their events, GamePlay and the other show operations
//   secondary ........ LoadBanner, placement load and show reports
//   registration ..... describe

#include <algorithm>

#include "platform/adnetworks/AdBannerFactory.h"
#include "platform/adnetworks/AdNetworks.h"
#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"

rt::Ref<ADManager> ADManager::_instance;

namespace {
// Every banner call acts only on a slot that exists; before the slots are made it is a no-op.
void showSlot(const std::unique_ptr<rt::AdBanner>& slot) {
    if (slot) slot->show();
}
void hideSlot(const std::unique_ptr<rt::AdBanner>& slot) {
    if (slot) slot->hide();
}
} // namespace

rt::Ref<ADManager> ADManager::Instance(rt::Runtime& runtime) {
    // A dead facade counts as none: the handle may outlive the runtime it came from.
    if (!_instance.alive()) {
        if (ADManager* found = runtime.findObjectOfType<ADManager>()) {
            _instance = found;
            found->runtime().keepAcrossLoads(found->object());
        }
    }
    return _instance;
}

void ADManager::wake() {
    if (!_instance.alive()) {
        _instance = this;
        runtime().keepAcrossLoads(object());
    } else if (_instance.get() != this) {
        // The copy that a reloaded scene brings along goes at once (nothing on it runs); the
        // running facade stays as it is.
        object().setActive(false);
        runtime().destroy(object());
    }
}

void ADManager::ShowSmartTopBanner() { showSlot(bannerSmartTop); }
void ADManager::HideSmartTopBanner() { hideSlot(bannerSmartTop); }
void ADManager::ShowBannerTopLeftSmall() { showSlot(bannerTopLeftSmall); }
void ADManager::HideBannerTopLeftSmall() { hideSlot(bannerTopLeftSmall); }
void ADManager::ShowBannerTopRightSmall() { showSlot(bannerTopRightSmall); }
void ADManager::HideBannerTopRightSmall() { hideSlot(bannerTopRightSmall); }
void ADManager::ShowBannerBottomLeftSmall() { showSlot(bannerBottomLeftSmall); }
void ADManager::HideBannerBottomLeftSmall() { hideSlot(bannerBottomLeftSmall); }
void ADManager::ShowBannerBottomRightSmall() { showSlot(bannerBottomRightSmall); }
void ADManager::HideBannerBottomRightSmall() { hideSlot(bannerBottomRightSmall); }
void ADManager::ShowBannerTopLeftLarge() { showSlot(bannerTopLeftLarge); }
void ADManager::HideBannerTopLeftLarge() { hideSlot(bannerTopLeftLarge); }
void ADManager::ShowBannerTopRightLarge() { showSlot(bannerTopRightLarge); }
void ADManager::HideBannerTopRightLarge() { hideSlot(bannerTopRightLarge); }
void ADManager::ShowBannerBottomLeftLarge() { showSlot(bannerBottomLeftLarge); }
void ADManager::HideBannerBottomLeftLarge() { hideSlot(bannerBottomLeftLarge); }
void ADManager::ShowBannerBottomRightLarge() { showSlot(bannerBottomRightLarge); }
void ADManager::HideBannerBottomRightLarge() { hideSlot(bannerBottomRightLarge); }

void ADManager::HideAllBanner() {
    for (auto* slot : {&bannerSmartTop, &bannerBottomLeftSmall, &bannerBottomRightSmall, &bannerTopLeftSmall,
                       &bannerTopRightSmall, &bannerBottomLeftLarge, &bannerBottomRightLarge, &bannerTopLeftLarge,
                       &bannerTopRightLarge})
        hideSlot(*slot);
}

void ADManager::CreateBannerSlots(rt::AdBannerFactory& network) {
    using Size = rt::AdBanner::Size;
    using Pos = rt::AdBanner::Position;
    struct SlotPlan {
        std::unique_ptr<rt::AdBanner>* slot;
        const std::string* id;
        Size size;
        Pos position;
    };
    const SlotPlan slots[] = {
        {&bannerSmartTop, &bannerSmartID, Size::Standard, Pos::Top},
        {&bannerBottomLeftSmall, &bannerBottomLeftSmallAU, Size::Standard, Pos::BottomLeft},
        {&bannerBottomRightSmall, &bannerBottomRightSmallAU, Size::Standard, Pos::BottomRight},
        {&bannerTopLeftSmall, &bannerTopLeftSmallAU, Size::Standard, Pos::TopLeft},
        {&bannerTopRightSmall, &bannerTopRightSmallAU, Size::Standard, Pos::TopRight},
        {&bannerBottomLeftLarge, &bannerBottomLeftLargeAU, Size::MediumRectangle, Pos::BottomLeft},
        {&bannerBottomRightLarge, &bannerBottomRightLargeAU, Size::MediumRectangle, Pos::BottomRight},
        {&bannerTopLeftLarge, &bannerTopLeftLargeAU, Size::MediumRectangle, Pos::TopLeft},
        {&bannerTopRightLarge, &bannerTopRightLargeAU, Size::MediumRectangle, Pos::TopRight},
    };
    for (const SlotPlan& s : slots) {
        *s.slot = network.create(*s.id, s.size, s.position);
        (*s.slot)->loadAd();
        (*s.slot)->hide(); // visible only once a show operation asks for it
    }
}

// ---- start-up ----------------------------------------------------------------------------------

namespace {
constexpr double kSecondaryInitDelay = 3.0;  // game seconds after the facade starts
constexpr double kSecondaryLoadDelay = 3.0;  // game seconds after the secondary network is ready
constexpr double kBannerRetryDelay = 3.0;    // game seconds after a secondary banner error
} // namespace

// The facade answers for the secondary network's reports through this: the network holds
// listeners weakly, so once the facade (and with it this listener) is gone nothing is reported.
class ADManager::SecondaryListener : public rt::SecondaryInitializationListener,
                                     public rt::SecondaryLoadListener,
                                     public rt::SecondaryShowListener {
public:
    explicit SecondaryListener(ADManager& owner) : owner_(&owner) {}
    void onInitializationComplete() override {
        if (owner_) owner_->OnSecondaryInitializationComplete();
    }
    void onInitializationFailed(const std::string&) override {} // not retried: the network serves nothing
    void onAdLoaded(const std::string& placement) override {
        if (owner_) owner_->OnSecondaryAdLoaded(placement);
    }
    void onAdFailedToLoad(const std::string& placement, const std::string&) override {
        if (owner_) owner_->OnSecondaryAdFailedToLoad(placement);
    }
    void onShowFailure(const std::string& placement, const std::string&) override {
        if (owner_) owner_->OnSecondaryShowFailure(placement);
    }
    void onShowStart(const std::string&) override {}
    void onShowClick(const std::string&) override {}
    void onShowComplete(const std::string& placement, rt::SecondaryCompletionState state) override {
        if (owner_) owner_->OnSecondaryShowComplete(placement, state);
    }

private:
    rt::Ref<ADManager> owner_;
};

rt::AdNetworks& ADManager::networks() { return runtime().system<rt::AdNetworks>(); }

rt::Sequence ADManager::AfterGameSeconds(double seconds, std::function<void()> work) {
    co_await rt::Wait::game(seconds);
    work();
}

// Only the surviving facade gets here: a copy is gone before its start.
void ADManager::start() { StartUp(); }

void ADManager::StartUp() {
    if (startedUp_) return;
    startedUp_ = true;
    listener_ = std::make_shared<SecondaryListener>(*this);
    rt::PrimaryAdNetwork& primary = networks().primary();

    primary.setAppPausedWhileFullScreen(true);

    rt::RequestConfiguration config;
    config.tagForChildDirectedTreatment = rt::RequestConfiguration::ChildDirected::Yes;
    primary.setRequestConfiguration(config);

    // The completion callback runs on the network's thread: it only hands the work over.
    rt::Ref<ADManager> self = this;
    rt::MainThreadQueue* queue = &runtime().mainQueue();
    primary.initialize([self, queue] {
        queue->post([self] {
            if (!self.alive()) return;
            self->CreateBannerSlots(self->networks().primary());
            self->RequestInterstitial();
            self->RequestRewardedAd();
        });
    });

    startSequence(AfterGameSeconds(kSecondaryInitDelay, [this] { InIt(); }));
}

void ADManager::InIt() { networks().secondary().initialize(gameID, TestADS, listener_); }

void ADManager::OnSecondaryInitializationComplete() {
    startSequence(AfterGameSeconds(kSecondaryLoadDelay, [this] {
        LoadBanner();
        networks().secondary().load(interstitialPlacement, listener_);
        networks().secondary().load(rewardedVideoPlacement, listener_);
    }));
}

// ---- full-screen ads of the primary network -------------------------------------------------------

// An offline network refuses every load at once. Asking again at once, as a plain "retry on
// failure" would, turns that into a request and a log line every frame for as long as the device
// is offline. So a failed load is asked again only after a wait in game time (1 s, doubling to at
// most a minute, back to 1 s after a load succeeds), and at most one such retry is waiting per
// kind of ad: the requests of GamePlay and of closed ads go out as before, but failures no longer
// multiply into parallel retry chains.
void ADManager::RetryAfterFailedLoad(Retry& retry, void (ADManager::*request)()) {
    if (retry.pending) return;
    retry.pending = true;
    const double wait = retry.delay;
    retry.delay = std::min(retry.delay * 2, kMaxRetryDelay);
    startSequence(AfterGameSeconds(wait, [this, &retry, request] {
        retry.pending = false;
        (this->*request)();
    }));
}

void ADManager::RequestInterstitial() {
    interstitial = networks().primary().createInterstitial(interstitialID);
    rt::Ref<ADManager> self = this;
    interstitial->onLoaded([self] {
        if (!self.alive()) return;
        self->interstitialRetry_.delay = kFirstRetryDelay;
        self->runtime().log().info("HandleAdLoaded event received");
    });
    interstitial->onFailedToLoad([self](const std::string& error) {
        if (!self.alive()) return;
        self->RetryAfterFailedLoad(self->interstitialRetry_, &ADManager::RequestInterstitial);
        self->runtime().log().info("HandleFailedToReceiveAd event received with message: " + error);
    });
    interstitial->onOpening([self] {
        if (self.alive()) self->runtime().log().info("HandleAdOpened event received");
    });
    interstitial->onClosed([self] {
        if (!self.alive()) return;
        self->RequestInterstitial();
        self->runtime().log().info("HandleAdClosed event received");
    });
    interstitial->load(rt::AdRequest{});
}

void ADManager::RequestRewardedAd() {
    rewardedAd = networks().primary().createRewardedAd(rewardedVideoID);
    rt::Ref<ADManager> self = this;
    rewardedAd->onLoaded([self] {
        if (!self.alive()) return;
        self->rewardedRetry_.delay = kFirstRetryDelay;
        self->runtime().log().info("HandleRewardedAdLoaded event received");
    });
    rewardedAd->onFailedToLoad([self](const std::string& error) {
        if (!self.alive()) return;
        self->RetryAfterFailedLoad(self->rewardedRetry_, &ADManager::RequestRewardedAd);
        self->runtime().log().info("HandleRewardedAdFailedToLoad event received with message: " + error);
    });
    rewardedAd->onOpening([self] {
        if (self.alive()) self->runtime().log().info("HandleRewardedAdOpening event received");
    });
    rewardedAd->onFailedToShow([self](const std::string& error) {
        if (self.alive())
            self->runtime().log().info("HandleRewardedAdFailedToShow event received with message: " + error);
    });
    rewardedAd->onUserEarnedReward([] {}); // the facade grants no rewards
    rewardedAd->onClosed([self] {
        if (!self.alive()) return;
        self->RequestRewardedAd();
        self->runtime().log().info("HandleRewardedAdClosed event received");
    });
    rewardedAd->load(rt::AdRequest{});
}

// Before the primary network is ready there is no interstitial: GamePlay then falls back to the
// secondary network and requests nothing, since the start-up makes the first request.
void ADManager::GamePlay() {
    if (interstitial && interstitial->isLoaded()) interstitial->show();
    else ShowSecondaryInterstitial();
    if (interstitial) RequestInterstitial();
}

void ADManager::ShowPrimaryInterstitial() {
    if (!interstitial) return;
    if (interstitial->isLoaded()) interstitial->show();
    RequestInterstitial();
}

void ADManager::ShowSecondaryInterstitial() { networks().secondary().show(interstitialPlacement, listener_); }

bool ADManager::isRewardedVideoAvailable() {
    if (rewardedAd && rewardedAd->isLoaded()) return true;
    return isRewardedLoaded;
}

void ADManager::ShowPrimaryRewardedVideo() {
    if (!rewardedAd) return;
    if (rewardedAd->isLoaded()) rewardedAd->show();
    else RequestRewardedAd();
}

void ADManager::ShowSecondaryRewardedVideo() { networks().secondary().show(rewardedVideoPlacement, listener_); }

// ---- secondary network ----------------------------------------------------------------------------

void ADManager::LoadBanner() {
    rt::SecondaryBanner& banner = networks().secondary().banner();
    banner.setPosition(rt::SecondaryBanner::Position::TopCenter);
    rt::Ref<ADManager> self = this;
    banner.load(
        bannerPlacement, [] {},
        [self](const std::string& message) {
            if (!self.alive()) return;
            self->runtime().log().info("Banner Error: " + message);
            self->startSequence(self->AfterGameSeconds(kBannerRetryDelay, [raw = self.get()] { raw->LoadBanner(); }));
        });
}

void ADManager::OnSecondaryAdLoaded(const std::string& placement) {
    if (placement == rewardedVideoPlacement) isRewardedLoaded = true;
}

void ADManager::OnSecondaryAdFailedToLoad(const std::string& placement) {
    if (placement == rewardedVideoPlacement) isRewardedLoaded = false;
    networks().secondary().load(placement); // once, unreported
}

void ADManager::OnSecondaryShowFailure(const std::string& placement) {
    networks().secondary().load(placement, listener_);
}

void ADManager::OnSecondaryShowComplete(const std::string& placement, rt::SecondaryCompletionState state) {
    runtime().log().info(placement + "-----------------------------");
    if (placement == rewardedVideoPlacement && state == rt::SecondaryCompletionState::Skipped)
        networks().secondary().load(rewardedVideoPlacement, listener_);
    if (placement == rewardedVideoPlacement && state == rt::SecondaryCompletionState::Error) {
        networks().secondary().load(rewardedVideoPlacement, listener_);
        runtime().log().warning("The ad did not finish due to an error.");
    }
    networks().secondary().load(placement);
}

// ---- registration ---------------------------------------------------------------------------------

void ADManager::describe(rt::TypeBuilder<ADManager>& t) {
    t.field("gameID", &ADManager::gameID);
    t.field("bannerPlacement", &ADManager::bannerPlacement);
    t.field("interstitialPlacement", &ADManager::interstitialPlacement);
    t.field("rewardedVideoPlacement", &ADManager::rewardedVideoPlacement);
    t.field("bannerSmartID", &ADManager::bannerSmartID);
    t.field("bannerBottomLeftSmallAU", &ADManager::bannerBottomLeftSmallAU);
    t.field("bannerBottomRightSmallAU", &ADManager::bannerBottomRightSmallAU);
    t.field("bannerTopLeftSmallAU", &ADManager::bannerTopLeftSmallAU);
    t.field("bannerTopRightSmallAU", &ADManager::bannerTopRightSmallAU);
    t.field("bannerBottomRightLargeAU", &ADManager::bannerBottomRightLargeAU);
    t.field("bannerBottomLeftLargeAU", &ADManager::bannerBottomLeftLargeAU);
    t.field("bannerTopLeftLargeAU", &ADManager::bannerTopLeftLargeAU);
    t.field("bannerTopRightLargeAU", &ADManager::bannerTopRightLargeAU);
    t.field("interstitialID", &ADManager::interstitialID);
    t.field("rewardedVideoID", &ADManager::rewardedVideoID);
    t.field("TestADS", &ADManager::TestADS);
    t.op("ShowSmartTopBanner", &ADManager::ShowSmartTopBanner);
    t.op("HideSmartTopBanner", &ADManager::HideSmartTopBanner);
    t.op("ShowBannerTopLeftSmall", &ADManager::ShowBannerTopLeftSmall);
    t.op("HideBannerTopLeftSmall", &ADManager::HideBannerTopLeftSmall);
    t.op("ShowBannerTopRightSmall", &ADManager::ShowBannerTopRightSmall);
    t.op("HideBannerTopRightSmall", &ADManager::HideBannerTopRightSmall);
    t.op("ShowBannerBottomLeftSmall", &ADManager::ShowBannerBottomLeftSmall);
    t.op("HideBannerBottomLeftSmall", &ADManager::HideBannerBottomLeftSmall);
    t.op("ShowBannerBottomRightSmall", &ADManager::ShowBannerBottomRightSmall);
    t.op("HideBannerBottomRightSmall", &ADManager::HideBannerBottomRightSmall);
    t.op("ShowBannerTopLeftLarge", &ADManager::ShowBannerTopLeftLarge);
    t.op("HideBannerTopLeftLarge", &ADManager::HideBannerTopLeftLarge);
    t.op("ShowBannerTopRightLarge", &ADManager::ShowBannerTopRightLarge);
    t.op("HideBannerTopRightLarge", &ADManager::HideBannerTopRightLarge);
    t.op("ShowBannerBottomLeftLarge", &ADManager::ShowBannerBottomLeftLarge);
    t.op("HideBannerBottomLeftLarge", &ADManager::HideBannerBottomLeftLarge);
    t.op("ShowBannerBottomRightLarge", &ADManager::ShowBannerBottomRightLarge);
    t.op("HideBannerBottomRightLarge", &ADManager::HideBannerBottomRightLarge);
    t.op("HideAllBanner", &ADManager::HideAllBanner);
    t.op("GamePlay", &ADManager::GamePlay);
    t.op("ShowPrimaryInterstitial", &ADManager::ShowPrimaryInterstitial);
    t.op("ShowSecondaryInterstitial", &ADManager::ShowSecondaryInterstitial);
    t.op("ShowPrimaryRewardedVideo", &ADManager::ShowPrimaryRewardedVideo);
    t.op("ShowSecondaryRewardedVideo", &ADManager::ShowSecondaryRewardedVideo);
    t.op("LoadBanner", &ADManager::LoadBanner);
}
