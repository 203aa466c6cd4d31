/*
 * Keeps the alternation in the store rather than in the component, so it carries on from one
 * showing to the next.
 */
#include "ads/GamePlayAds.h"

#include "ads/ADManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/Store.h"

void GamePlayAds::enabled() {
    rt::Ref<ADManager> ads = ADManager::Instance(runtime());
    if (!ads.alive()) return;
    ads->ShowBannerTopLeftSmall();
    ads->ShowBannerTopRightSmall();
    rt::Store& store = runtime().store();
    // The counter flips after the request whether or not an ad appeared: 0 stores 1, and the next
    // showing stores 0.
    switch (store.read(kCounterKey)) {
    case 0:
        ads->ShowSecondaryInterstitial();
        store.write(kCounterKey, 1);
        break;
    case 1:
        ads->GamePlay();
        store.write(kCounterKey, 0);
        break;
    default:
        break;
    }
}

void GamePlayAds::disabled() {
    rt::Ref<ADManager> ads = ADManager::Instance(runtime());
    if (!ads.alive()) return;
    ads->HideBannerTopLeftSmall();
    ads->HideBannerTopRightSmall();
}
