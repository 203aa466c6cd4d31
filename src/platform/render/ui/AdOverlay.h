#pragma once
#include <string>

#include "platform/adnetworks/Fwd.h"
#include "platform/core/Rect.h"
#include "platform/render/ui/Fwd.h"

namespace rt {

// Draws what AdDisplay holds (banners at their slots, a full-screen ad over everything) and
// gives the full-screen ad first say over clicks and keys. The ad shows its count-down and
// three buttons: Close (Skip while a skippable ad still plays; Escape, Backspace, gamepad B),
// Learn more (a click-through; Enter, gamepad A) and, for skippable ads, a simulated playback
// error (F8), so every way an ad can end can be tried by hand.
class AdOverlay {
public:
    // Reference-screen rectangles of the buttons.
    static constexpr Rect kCloseButton{1130, 24, 126, 48};
    static constexpr Rect kLearnMoreButton{520, 470, 240, 60};
    static constexpr Rect kErrorButton{1030, 650, 226, 40};

    static void draw(const AdDisplay& ads, Painter& painter, float pointerRefX, float pointerRefY);
    // True when the ad took the click (it takes all of them while shown).
    static bool click(AdDisplay& ads, float refX, float refY);
    // True when the ad took the key (it takes all of them while shown).
    static bool key(AdDisplay& ads, const std::string& key);
    // The key a gamepad button stands for while an ad covers the game, "" for none.
    static std::string padKey(const std::string& button);

    // The count-down line and the close button's label of the shown ad.
    static std::string countdownText(const AdDisplay& ads);
    static std::string closeLabel(const AdDisplay& ads);
};

} // namespace rt
