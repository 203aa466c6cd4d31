/*
 * Hands each banner load to the network that owns the banner, moving both callbacks along, and
 * merely stores the chosen position.
 */
#include "platform/adnetworks/SecondaryBanner.h"

#include "platform/adnetworks/SecondaryAdNetwork.h"

namespace rt {

void SecondaryBanner::setPosition(Position p) { position_ = p; }

void SecondaryBanner::load(const std::string& placement, std::function<void()> onLoad,
                           std::function<void(const std::string&)> onError) {
    network_.loadBanner(placement, std::move(onLoad), std::move(onError));
}

} // namespace rt
