/*
 * Puts one banner on the display or takes it off, depending on whether it was asked to show and
 * whether a load has ever been filled. Calls to show(), hide() and loadEnded() all end in
 * refresh(), the one place that touches the display, so a show() made before the first ad arrives
 * takes effect when the load ends.
 */
#include "platform/adnetworks/PrimaryBanner.h"

#include "platform/adnetworks/AdDisplay.h"
#include "platform/adnetworks/HouseAds.h"
#include "platform/adnetworks/PrimaryAdNetwork.h"

namespace rt {

PrimaryBanner::PrimaryBanner(PrimaryAdNetwork& network, AdDisplay& display, std::string slot, std::string adUnitId,
                             Size size, Position position)
    : network_(network), display_(display), slot_(std::move(slot)), adUnitId_(std::move(adUnitId)), size_(size),
      position_(position) {}

PrimaryBanner::~PrimaryBanner() = default;

void PrimaryBanner::loadAd() { network_.loadBanner(*this); }

void PrimaryBanner::show() {
    shown_ = true;
    refresh();
}

void PrimaryBanner::hide() {
    shown_ = false;
    refresh();
}

// The far edges are the screen less the banner, and half of that centres it: a width of 320 gives
// right = 960 and x = 480.
Rect PrimaryBanner::rect() const {
    const float w = float(widthOf(size_)), h = float(heightOf(size_));
    const float right = kReferenceWidth - w, bottom = kReferenceHeight - h;
    switch (position_) {
    case Position::Top: return {right / 2, 0, w, h};
    case Position::TopLeft: return {0, 0, w, h};
    case Position::TopRight: return {right, 0, w, h};
    case Position::BottomLeft: return {0, bottom, w, h};
    case Position::BottomRight: return {right, bottom, w, h};
    }
    return {0, 0, w, h};
}

void PrimaryBanner::loadEnded(bool filled) {
    // A failed refresh keeps the ad the banner has.
    if (filled) hasAd_ = true;
    refresh();
}

void PrimaryBanner::refresh() {
    if (shown_ && hasAd_) display_.showBanner(slot_, "Ad: " + adUnitId_, rect(), HouseAds::banner(size_t(position_)));
    else display_.hideBanner(slot_);
}

} // namespace rt
