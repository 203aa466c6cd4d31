#pragma once
#include <memory>
#include <string>

#include "platform/adnetworks/AdBanner.h"

namespace rt {

// How the primary ad network makes banners: one per ad-unit identifier, size and position.
class AdBannerFactory {
public:
    virtual ~AdBannerFactory() = default;
    virtual std::unique_ptr<AdBanner> create(const std::string& adUnitId, AdBanner::Size size,
                                             AdBanner::Position position) = 0;
};

} // namespace rt
