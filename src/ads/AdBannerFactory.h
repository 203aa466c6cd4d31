#pragma once
#include <memory>
#include <string>

#include "ads/AdBanner.h"

// How the primary ad network makes banners: one per ad-unit identifier, size and position.
class AdBannerFactory {
public:
    virtual ~AdBannerFactory() = default;
    virtual std::unique_ptr<AdBanner> create(const std::string& adUnitId, AdBanner::Size size,
                                             AdBanner::Position position) = 0;
};
