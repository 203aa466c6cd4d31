#pragma once
// An ad hook for a panel: while its object shows, the two small top banners show, and each
// showing asks the facade for one interstitial (GamePlay). Hiding the object hides the banners,
// even when something else had shown them: the corner slots are the facade's, shared by all.
#include "platform/core/Component.h"

class CompAds : public rt::Component {
public:
    void enabled() override;
    void disabled() override;
};
