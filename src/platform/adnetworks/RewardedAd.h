#pragma once
#include <functional>
#include <string>

#include "platform/adnetworks/FullScreenAd.h"

namespace rt {

// A primary-network rewarded ad: made by PrimaryAdNetwork::createRewardedAd. It pays out when
// it has played its whole duration, just before it closes.
class RewardedAd : public FullScreenAd {
public:
    RewardedAd(PrimaryAdNetwork& network, std::string adUnitId)
        : FullScreenAd(network, Kind::Rewarded, std::move(adUnitId)) {}
    void onUserEarnedReward(std::function<void()> f) { earnedReward_.push_back(std::move(f)); }
};

} // namespace rt
