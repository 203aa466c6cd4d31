/*
 * Adds the facade and the two panel hooks to the registry, each under its class name.
 */
#include "ads/AdsTypes.h"

#include "ads/ADManager.h"
#include "ads/CompAds.h"
#include "ads/GamePlayAds.h"
#include "platform/scene/TypeRegistry.h"

void registerAdsTypes(rt::TypeRegistry& r) {
    r.add<ADManager>("ADManager");
    r.add<CompAds>("CompAds");
    r.add<GamePlayAds>("GamePlayAds");
}
