#include "ads/ADManager.h"

#include "platform/adnetworks/AdBannerFactory.h"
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
}
