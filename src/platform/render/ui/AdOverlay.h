#pragma once
#include <string>

#include "platform/adnetworks/AdDisplay.h"
#include "platform/core/Rect.h"
#include "platform/render/ui/Fwd.h"
#include "platform/render/ui/UiLayout.h"

namespace rt {

// Draws what AdDisplay holds (banners at the screen's edges, a full-screen ad over everything)
// and gives the full-screen ad first say over clicks and keys. Banners keep their band of the
// screen to themselves: the game's UI is laid out in what is left (layout()). The full-screen
// ad shows its house ad (picture, headline, call to action), its count-down and its buttons:
// Close (Skip while a skippable ad still plays; Escape, Backspace, gamepad B), the call to
// action (a click-through: by the pointer, or L, the key the ad names for it on a keyboard;
// never Enter or gamepad A, which a player presses for the game's panels) and, when the ad
// settings ask for it, a simulated playback error (F8), so every way an ad can end can be tried
// by hand. Its buttons lie where no panel of the game has a button, so a tap meant for a panel
// never clicks an ad through; and the input of a frame that began under the ad is all the ad's
// (frameKey, frameClick), so the tap or key that closes it never reaches what lies under it.
class AdOverlay {
public:
    // Reference-screen rectangles of the full-screen ad's buttons (on the UI's layout).
    static constexpr Rect kCloseButton{1090, 16, 170, 88};
    static constexpr Rect kLearnMoreButton{800, 514, 240, 84};
    static constexpr Rect kErrorButton{24, 92, 330, 84};
    // The keyboard's key for the call to action, named on the ad.
    static constexpr const char* kActionKey = "L";

    // The game's UI on a surface, clear of the bands the shown banners take (ads may be null).
    static UiLayout layout(const AdDisplay* ads, float surfaceWidth, float surfaceHeight);
    // Where a banner lies on the surface: at the top or bottom edge, across as its slot says.
    static Rect bannerRect(const AdDisplay::Banner& banner, float surfaceWidth, float surfaceHeight);

    // The banners, with a painter on the plain UiLayout of the surface.
    static void drawBanners(const AdDisplay& ads, Painter& painter, float surfaceWidth, float surfaceHeight);
    // The full-screen ad, with the UI's painter (layout()) and the pointer on its reference screen;
    // with `keys`, a line naming its keys (not on a touch screen).
    static void drawFullScreen(const AdDisplay& ads, Painter& painter, float pointerRefX, float pointerRefY,
                               bool keys = true);
    // One of the pictures a creative names, inside `r` ("" or an unknown name: nothing).
    static void drawPicture(Painter& painter, const std::string& picture, const Rect& r);
    // True when the ad took the click (it takes all of them while shown).
    static bool click(AdDisplay& ads, float refX, float refY);
    // True when the ad took the key (it takes all of them while shown).
    static bool key(AdDisplay& ads, const std::string& key);
    // The key a gamepad button stands for while an ad covers the game, "" for none.
    static std::string padKey(const std::string& button);
    // A key or click of a frame, given whether a full-screen ad was up when the frame began: such
    // a frame's input is all the ad's, the one that closes it and every one after it in that
    // frame (a double tap on Close, Escape then Enter), so none of it reaches the game. True
    // when it was the ad's; false when the frame began with no ad up.
    static bool frameKey(AdDisplay* ads, bool shownAtFrameStart, const std::string& key);
    static bool frameClick(AdDisplay* ads, bool shownAtFrameStart, float refX, float refY);

    // The count-down line and the close button's label of the shown ad.
    static std::string countdownText(const AdDisplay& ads);
    static std::string closeLabel(const AdDisplay& ads);
    // The call-to-action button's label: the creative's, else "Learn more".
    static std::string actionLabel(const AdDisplay& ads);
};

} // namespace rt
