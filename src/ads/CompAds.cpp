#include "ads/CompAds.h"

#include "ads/ADManager.h"
#include "platform/core/Runtime.h"

// A scene without a facade (a test scene, the demo) shows no ads rather than failing.
void CompAds::enabled() {
    rt::Ref<ADManager> ads = ADManager::Instance(runtime());
    if (!ads.alive()) return;
    ads->ShowBannerTopLeftSmall();
    ads->ShowBannerTopRightSmall();
    ads->GamePlay();
}

void CompAds::disabled() {
    rt::Ref<ADManager> ads = ADManager::Instance(runtime());
    if (!ads.alive()) return;
    ads->HideBannerTopLeftSmall();
    ads->HideBannerTopRightSmall();
}
