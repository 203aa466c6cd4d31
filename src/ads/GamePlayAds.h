#pragma once
// An ad hook for a panel: while its object shows, the two small top banners show, and each
// showing asks for one interstitial, alternately the secondary network's and the facade's
// GamePlay, by the saved counter "CO" (0, 1). Any other saved value stops the interstitials for
// good; the banners still come and go.
#include "platform/core/Component.h"

class GamePlayAds : public rt::Component {
public:
    static constexpr const char* kCounterKey = "CO";

    void enabled() override;
    void disabled() override;
};
