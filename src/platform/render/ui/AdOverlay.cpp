/*
 * Paints ads in reference-screen coordinates and turns clicks and keys into answers for AdDisplay.
 * The class keeps no state: each call reads the current interstitial afresh, so drawing and input
 * agree on whether it is shown. The button rectangles used for drawing also serve for hit testing,
 * so moving one moves both. Banners are drawn first and take no input here.
 */
#include "platform/render/ui/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/adnetworks/AdDisplay.h"
#include "platform/render/ui/Painter.h"
#include "platform/render/window/KeyNames.h"

namespace rt {

namespace {

// The ink is chosen from the base colour, not the hovered shade, so the label keeps its colour as
// the pointer passes over.
void button(Painter& p, const Rect& r, const std::string& label, float size, bool hover, Color base) {
    p.fill(r, hover ? Painter::shade(base, 0.15f) : base, 10);
    Color ink = Painter::luminance(base) > 0.6f ? Color{0.1f, 0.1f, 0.12f, 1} : Color{1, 1, 1, 1};
    p.text(r, label, size, ink, Painter::Align::Center, true);
}

} // namespace

std::string AdOverlay::countdownText(const AdDisplay& ads) {
    const AdDisplay::Interstitial& i = ads.interstitial();
    if (i.playedOut()) return "Ad finished";
    // Rounds up, so 2.3 s left reads 3 and 0 does not appear early. The small subtraction absorbs
    // rounding noise: 3.00000001 still reads 3, not 4.
    return "Ad ends in " + std::to_string(int(std::ceil(i.remaining() - 1e-7))) + " s";
}

std::string AdOverlay::closeLabel(const AdDisplay& ads) {
    const AdDisplay::Interstitial& i = ads.interstitial();
    // An ad that is not skippable reads "Close" even while it plays.
    return i.skippable && !i.playedOut() ? "Skip" : "Close";
}

void AdOverlay::draw(const AdDisplay& ads, Painter& p, float px, float py) {
    for (const AdDisplay::Banner& b : ads.banners()) {
        p.fill(b.rect, {0.93f, 0.93f, 0.9f, 0.96f}, 4);
        p.outline(b.rect, {0.2f, 0.2f, 0.2f, 0.6f}, 4, 1.5f);
        Rect tag{b.rect.x + 4, b.rect.y + 4, 30, 16};
        p.fill(tag, {0.95f, 0.75f, 0.1f, 1}, 3);
        p.text(tag, "AD", 12, {0.1f, 0.1f, 0.1f, 1}, Painter::Align::Center, true);
        // The label starts 38 units in, past the 30-wide tag and its 4-unit gaps. Its size follows
        // the height up to 22: a 50-high banner gets 21.
        p.text({b.rect.x + 38, b.rect.y, b.rect.w - 42, b.rect.h}, b.label, std::min(22.0f, b.rect.h * 0.42f),
               {0.15f, 0.15f, 0.18f, 1});
    }
    const AdDisplay::Interstitial& i = ads.interstitial();
    if (!i.shown) return;
    // Beyond the reference screen too, so letterbox bars are covered. The card is opaque: the
    // dimming is not drawn under it.
    Rect card{240, 150, 800, 420};
    // The dimming reaches 4000 units past a 1280 x 720 area on every side.
    p.raisedFill({-4000, -4000, 9280, 8720}, {0.02f, 0.03f, 0.05f, 0.94f}, 0, 0, {{card, {0.16f, 0.2f, 0.3f, 1}, 18}});
    p.text({card.x, card.y + 20, card.w, 40}, "Advertisement", 22, {1, 1, 1, 0.6f});
    p.text({card.x + 40, card.y + 80, card.w - 80, 200}, i.label, 40, {1, 1, 1, 1}, Painter::Align::Center, true);
    // The play bar fills as the ad plays.
    Rect bar{card.x + 40, card.y + 290, card.w - 80, 10};
    p.fill(bar, {1, 1, 1, 0.15f}, 5);
    // Playing 3 s of 12 gives 0.25, so 180 of the bar's 720 units are filled. A zero duration
    // counts as complete, which avoids dividing by zero.
    const float share = i.duration > 0 ? float(std::clamp(i.played / i.duration, 0.0, 1.0)) : 1.0f;
    p.fill({bar.x, bar.y, bar.w * share, bar.h}, {0.95f, 0.75f, 0.1f, 1}, 5);
    p.text({24, 24, 600, 48}, countdownText(ads), 24, {1, 1, 1, 0.9f}, Painter::Align::Left, true);
    button(p, kLearnMoreButton, "Learn more", 24, kLearnMoreButton.contains(px, py), {0.95f, 0.75f, 0.1f, 1});
    button(p, kCloseButton, closeLabel(ads), 22, kCloseButton.contains(px, py), {0.85f, 0.85f, 0.85f, 1});
    if (i.skippable)
        button(p, kErrorButton, "Simulate error (F8)", 16, kErrorButton.contains(px, py), {0.35f, 0.12f, 0.12f, 1});
}

// A click beside the buttons gives no answer but still returns true, so the caller can keep it
// from the game underneath.
bool AdOverlay::click(AdDisplay& ads, float x, float y) {
    if (!ads.interstitial().shown) return false;
    if (kCloseButton.contains(x, y)) ads.answer(AdDisplay::Answer::Close);
    else if (kLearnMoreButton.contains(x, y)) ads.answer(AdDisplay::Answer::Click);
    else if (ads.interstitial().skippable && kErrorButton.contains(x, y)) ads.answer(AdDisplay::Answer::PlaybackError);
    return true;
}

// Unlisted keys are swallowed while the ad is shown, as is F8 on an ad that is not skippable.
bool AdOverlay::key(AdDisplay& ads, const std::string& key) {
    if (!ads.interstitial().shown) return false;
    if (KeyNames::same(key, "Escape") || KeyNames::same(key, "Backspace")) ads.answer(AdDisplay::Answer::Close);
    else if (KeyNames::same(key, "Enter")) ads.answer(AdDisplay::Answer::Click);
    else if (KeyNames::same(key, "F8") && ads.interstitial().skippable) ads.answer(AdDisplay::Answer::PlaybackError);
    return true;
}

// Returns key names that key() understands, so gamepad and keyboard share one path to the answers.
std::string AdOverlay::padKey(const std::string& button) {
    if (button == "A") return "Enter";
    if (button == "B" || button == "Back") return "Escape";
    return "";
}

} // namespace rt
