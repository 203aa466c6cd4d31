/*
 * Serves the house ads from two fixed lists, one for full-screen ads and one for banners, wrapping
 * round so that any index gives an ad.
 */
#include "platform/adnetworks/HouseAds.h"

namespace rt {

namespace {

// Pictures the window knows how to draw: "bus", "cones", "coins", "garage".
const AdDisplay::Creative kFullScreen[] = {
    {"City routes", "Ten routes across town. Pick up every passenger before the clock runs out.", "Drive a route", "bus"},
    {"Hurdle course", "Weave between the cones and barriers. Three hits and the run is over.", "Take the course", "cones"},
    {"Coin run", "Collect the coins, race the rival van and cash in your haul.", "Start a run", "coins"},
    {"New buses in the garage", "Every level pays cash. Save up for a faster, bigger bus.", "Visit the garage", "garage"},
};

// The order differs from kFullScreen: index 1 is the coin run here and the hurdle course there.
const AdDisplay::Creative kBanners[] = {
    {"City routes", "", "PLAY", "bus"},
    {"Coin run", "", "PLAY", "coins"},
    {"Hurdle course", "", "PLAY", "cones"},
    {"New buses", "", "SEE", "garage"},
};

// N comes from the array itself, so an added entry joins the round unaided. With four entries, n =
// 5 gives 5 % 4 = 1, the second one.
template <size_t N> const AdDisplay::Creative& at(const AdDisplay::Creative (&list)[N], size_t n) { return list[n % N]; }

} // namespace

AdDisplay::Creative HouseAds::fullScreen(size_t n) { return at(kFullScreen, n); }
AdDisplay::Creative HouseAds::banner(size_t n) { return at(kBanners, n); }

} // namespace rt
