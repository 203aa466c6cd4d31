#pragma once
#include <cstddef>

#include "platform/adnetworks/AdDisplay.h"

namespace rt {

// What the simulated networks fill their ads with: the game's own house ads (its modes, its
// garage), each a headline, a line or two, a call to action and a picture the window draws.
// Picked in turn, never drawn from a random source, so the networks' draws stay as they were.
class HouseAds {
public:
    // The n-th full-screen ad and the n-th banner, round the catalogue.
    static AdDisplay::Creative fullScreen(size_t n);
    static AdDisplay::Creative banner(size_t n);
};

} // namespace rt
