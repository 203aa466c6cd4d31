/*
 * Writes one root object whose component carries the ad settings, and returns its id so the caller
 * can refer to it.
 */
#include "kit/AdFacade.h"

namespace scenekit {

SceneWriter::Id adFacade(SceneWriter& w) {
    SceneWriter::Id ads = w.root("ADManager");
    Json settings = {{"gameID", "4411020"},
                     {"bannerPlacement", "banner"},
                     {"interstitialPlacement", "video"},
                     {"rewardedVideoPlacement", "rewardedVideo"},
                     {"interstitialID", "test/interstitial"},
                     {"rewardedVideoID", "test/rewarded"},
                     {"TestADS", true}};
    // These nine banner slots share one test unit, so a loop fills them in before the settings are
    // handed to the component.
    for (const char* slot : {"bannerSmartID", "bannerBottomLeftSmallAU", "bannerBottomRightSmallAU",
                             "bannerTopLeftSmallAU", "bannerTopRightSmallAU", "bannerBottomRightLargeAU",
                             "bannerBottomLeftLargeAU", "bannerTopLeftLargeAU", "bannerTopRightLargeAU"})
        settings[slot] = "test/banner";
    w.add(ads, "ADManager", settings);
    return ads;
}

} // namespace scenekit
