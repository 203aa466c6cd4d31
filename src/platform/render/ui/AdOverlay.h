#pragma once
#include <string>

namespace rt {

class AdDisplay;
class Painter;

// Draws what AdDisplay holds (banners at their slots, the interstitial over everything) and
// gives the interstitial first say over clicks and keys.
class AdOverlay {
public:
    static void draw(const AdDisplay& ads, Painter& painter, float pointerRefX, float pointerRefY);
    // True when the interstitial took the click (it takes all of them while shown).
    static bool click(AdDisplay& ads, float refX, float refY);
    // True when the interstitial took the key (Escape closes it; the others are swallowed).
    static bool key(AdDisplay& ads, const std::string& key);
};

} // namespace rt
