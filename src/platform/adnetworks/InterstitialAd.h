#pragma once
#include <string>

#include "platform/adnetworks/FullScreenAd.h"

namespace rt {

// A primary-network interstitial: made by PrimaryAdNetwork::createInterstitial.
class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd(PrimaryAdNetwork& network, std::string adUnitId)
        : FullScreenAd(network, Kind::Interstitial, std::move(adUnitId)) {}
};

} // namespace rt
