// The ad overlay: banner bands, house-ad pictures, the full-screen ad and its input.
//
// Sections:
//   layout: the bands banners keep, where a banner lies
//   pictures: the drawings house ads name
//   drawing: banners, the full-screen ad
//   input: clicks, keys, the gamepad
#include "platform/render/ui/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ui/Painter.h"
#include "platform/render/window/KeyNames.h"

namespace rt {

namespace {

constexpr Color kDarkInk{0.1f, 0.1f, 0.12f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kAdYellow{0.95f, 0.75f, 0.1f, 1};

// The ink is picked from `base`, not from the lightened hover fill, so a label never changes
// colour as the pointer passes over the button.
void button(Painter& p, const Rect& r, const std::string& label, float size, bool hover, Color base) {
    p.fill(r, hover ? Painter::shade(base, 0.15f) : base, 12);
    p.text({r.x + 8, r.y, r.w - 16, r.h}, label, size, Painter::luminance(base) > 0.6f ? kDarkInk : kWhite,
           Painter::Align::Center, true);
}

// A banner at the top when it starts at the reference screen's top, at the bottom when it ends
// at its bottom; one in between takes no band.
bool atTop(const Rect& r) { return r.y <= 0; }
// A banner that reaches both edges counts as a top one, because layout() and bannerRect() both
// test atTop() first. Keep that order the same in the two, or the band reserved and the place
// drawn would be at opposite ends.
bool atBottom(const Rect& r) { return r.y + r.h >= kReferenceHeight; }

} // namespace

// ---- Layout -----------------------------------------------------------------------------------

UiLayout AdOverlay::layout(const AdDisplay* ads, float w, float h) {
    // Bands are in reference units. Banners on the same edge share one band as deep as the deepest
    // of them: two at y = 0 that are 60 and 90 high reserve 90, not 150. Without `ads` both bands
    // stay 0.
    float top = 0, bottom = 0;
    if (ads)
        for (const AdDisplay::Banner& b : ads->banners()) {
            if (atTop(b.rect)) top = std::max(top, b.rect.y + b.rect.h);
            else if (atBottom(b.rect)) bottom = std::max(bottom, kReferenceHeight - b.rect.y);
        }
    return UiLayout(w, h, top, bottom);
}

// Places a banner in surface pixels with a layout that has no bands, since the banner lies in the
// very band the real layout leaves free. Width, height and x come from that plain layout; y is
// then measured from the surface's own edge, so a letterboxed banner sits at the rim and not at
// the reference screen's border. At h = 1000 and scale 1.25, a bottom banner starting 90 units
// above the reference bottom gets y = 1000 - 112.5 = 887.5.
Rect AdOverlay::bannerRect(const AdDisplay::Banner& b, float w, float h) {
    const UiLayout plain(w, h);
    Rect r = plain.toSurface(b.rect);
    if (atTop(b.rect)) r.y = std::max(0.0f, b.rect.y * plain.scale());
    else if (atBottom(b.rect)) r.y = std::max(h, 1.0f) - (kReferenceHeight - b.rect.y) * plain.scale();
    return r;
}

// ---- Pictures ---------------------------------------------------------------------------------

void AdOverlay::drawPicture(Painter& p, const std::string& picture, const Rect& r) {
    // The shorter side sets the scale and the longer one is centred: a 360 x 320 rectangle gives u
    // = 3.2 and a margin of 20 left and right. A name that matches none of the branches below
    // draws nothing.
    const float u = std::min(r.w, r.h) / 100; // the drawings are made on a 100 x 100 square
    const float x0 = r.x + (r.w - 100 * u) / 2, y0 = r.y + (r.h - 100 * u) / 2;
    auto at = [&](float x, float y, float w, float h) { return Rect{x0 + x * u, y0 + y * u, w * u, h * u}; };
    auto wheel = [&](float cx, float cy, float rad) {
        p.circle(x0 + cx * u, y0 + cy * u, rad * u, {0.12f, 0.12f, 0.14f, 1});
        p.circle(x0 + cx * u, y0 + cy * u, rad * 0.45f * u, {0.75f, 0.75f, 0.78f, 1});
    };
    // (x, y) is the body's top left corner. The wheels are centred on its lower edge, so the whole
    // bus reaches 43 * s below y. Corner radii go straight to the painter without at(), hence
    // their own factor u.
    auto bus = [&](float x, float y, float s, Color body) {
        p.fill(at(x, y, 80 * s, 36 * s), body, 6 * s * u);
        for (int i = 0; i < 4; ++i) p.fill(at(x + (6 + 15 * float(i)) * s, y + 6 * s, 11 * s, 12 * s), {0.7f, 0.88f, 1, 1}, 2 * u);
        p.fill(at(x + 66 * s, y + 6 * s, 9 * s, 24 * s), {0.55f, 0.75f, 0.9f, 1}, 2 * u); // the door
        p.fill(at(x, y + 24 * s, 80 * s, 3 * s), Painter::shade(body, -0.3f));
        wheel(x + 18 * s, y + 36 * s, 7 * s);
        wheel(x + 62 * s, y + 36 * s, 7 * s);
    };
    if (picture == "bus") {
        p.fill(at(0, 0, 100, 70), {0.55f, 0.78f, 0.95f, 1}, 8 * u);    // sky
        p.fill(at(0, 70, 100, 30), {0.3f, 0.32f, 0.35f, 1}, 8 * u);    // road
        p.fill(at(8, 82, 18, 3), {1, 1, 1, 0.9f});
        p.fill(at(41, 82, 18, 3), {1, 1, 1, 0.9f});
        p.fill(at(74, 82, 18, 3), {1, 1, 1, 0.9f});
        p.fill(at(6, 20, 14, 50), {0.78f, 0.55f, 0.45f, 1});           // houses behind
        p.fill(at(78, 14, 16, 56), {0.62f, 0.62f, 0.7f, 1});
        bus(10, 38, 1, {0.98f, 0.72f, 0.12f, 1});
    } else if (picture == "cones") {
        p.fill(at(0, 0, 100, 100), {0.62f, 0.8f, 0.5f, 1}, 8 * u);
        p.fill(at(0, 40, 100, 40), {0.3f, 0.32f, 0.35f, 1});
        // Centres fall at 20, 50 and 80; the middle cone stands 8 higher, at 68 instead of 76, and
        // so looks farther away.
        for (int i = 0; i < 3; ++i) {
            const float cx = 20 + 30 * float(i), base = 76 - 8 * float(i % 2);
            for (int k = 0; k < 5; ++k) { // a cone: ever narrower bands
                // Half widths run 10, 8.2, 6.4, 4.6, 2.8 from the foot up; the third band is the
                // white stripe.
                const float half = 10 - 1.8f * float(k);
                p.fill(at(cx - half, base - 7 * float(k + 1), 2 * half, 7),
                       k == 2 ? Color{1, 1, 1, 1} : Color{1, 0.45f, 0.1f, 1});
            }
            p.fill(at(cx - 13, base, 26, 4), {0.9f, 0.35f, 0.05f, 1}, u);
        }
    } else if (picture == "coins") {
        p.fill(at(0, 0, 100, 100), {0.96f, 0.86f, 0.6f, 1}, 8 * u);
        // Centre x, centre y, radius. Neighbours overlap, so each coin is finished, sign included,
        // before the next one covers its edge.
        const float coins[][3] = {{28, 60, 20}, {66, 42, 24}, {58, 78, 14}, {22, 26, 12}};
        for (const auto& c : coins) {
            p.circle(x0 + c[0] * u, y0 + c[1] * u, c[2] * u, {0.85f, 0.6f, 0.05f, 1});
            p.circle(x0 + c[0] * u, y0 + c[1] * u, c[2] * 0.78f * u, {1, 0.82f, 0.2f, 1});
            p.text(at(c[0] - c[2], c[1] - c[2], 2 * c[2], 2 * c[2]), "$", c[2] * 1.1f * u, {0.7f, 0.45f, 0.02f, 1},
                   Painter::Align::Center, true);
        }
    } else if (picture == "garage") {
        p.fill(at(0, 0, 100, 100), {0.55f, 0.78f, 0.95f, 1}, 8 * u);
        p.fill(at(6, 30, 88, 70), {0.72f, 0.3f, 0.25f, 1});            // the building
        p.fill(at(2, 22, 96, 10), {0.35f, 0.2f, 0.18f, 1}, 2 * u);      // its roof
        p.fill(at(14, 42, 72, 58), {0.18f, 0.18f, 0.2f, 1});            // the open door
        // At 0.85 the bus spans 16 to 84 across and ends near 92.6, which keeps it inside the door
        // opening (14 to 86, down to 100).
        bus(16, 56, 0.85f, {0.25f, 0.6f, 0.95f, 1});
        p.text(at(10, 4, 80, 18), "NEW", 16 * u, kWhite, Painter::Align::Center, true);
    }
}

// ---- Drawing ----------------------------------------------------------------------------------

void AdOverlay::drawBanners(const AdDisplay& ads, Painter& p, float w, float h) {
    const UiLayout& l = p.layout();
    for (const AdDisplay::Banner& b : ads.banners()) {
        const Rect s = bannerRect(b, w, h);
        // The painter takes layout units, so the surface rectangle goes back through the inverse
        // of its layout. With scale 1.5 and offsetY 60, surface y = 0 becomes -40: coordinates
        // outside the reference screen are normal here.
        const Rect r{(s.x - l.offsetX()) / l.scale(), (s.y - l.offsetY()) / l.scale(), s.w / l.scale(), s.h / l.scale()};
        const AdDisplay::Creative& c = b.creative;
        p.fill(r, {0.97f, 0.97f, 0.95f, 1}, 4);
        p.outline(r, {0.2f, 0.2f, 0.2f, 0.6f}, 4, 1.5f);
        float textX = r.x + 38;
        if (!c.picture.empty()) {
            drawPicture(p, c.picture, {r.x + 4, r.y + 4, r.h - 8, r.h - 8});
            textX = r.x + r.h + 4;
        }
        // Drawn after the picture, whose corner it overlaps, so the ad mark stays visible.
        Rect tag{r.x + 2, r.y + 2, 24, 14};
        p.fill(tag, kAdYellow, 3);
        p.text(tag, "AD", 11, kDarkInk, Painter::Align::Center, true);
        // The right limit of the headline, moved left when there is a call to action. In a banner
        // 320 wide the button takes 252 to 314 and the headline ends at 246.
        float right = r.x + r.w - 6;
        if (!c.callToAction.empty()) {
            const Rect cta{right - 62, r.y + r.h * 0.2f, 62, r.h * 0.6f};
            p.fill(cta, {0.15f, 0.45f, 0.9f, 1}, 8);
            p.text(cta, c.callToAction, std::min(18.0f, r.h * 0.34f), kWhite, Painter::Align::Center, true);
            right = cta.x - 6;
        }
        p.text({textX, r.y, right - textX, r.h}, c.headline.empty() ? b.label : c.headline, std::min(20.0f, r.h * 0.4f),
               {0.12f, 0.12f, 0.16f, 1}, Painter::Align::Left, true);
    }
}

void AdOverlay::drawFullScreen(const AdDisplay& ads, Painter& p, float px, float py, bool keys) {
    const AdDisplay::Interstitial& i = ads.interstitial();
    if (!i.shown) return;
    // Beyond the reference screen too, so letterbox bars and banner bands are covered. The card
    // is opaque: the dimming is not drawn under it.
    const Rect card{200, 110, 880, 500};
    p.raisedFill({-4000, -4000, 9280, 8720}, {0.02f, 0.03f, 0.05f, 0.94f}, 0, 0, {{card, {0.16f, 0.2f, 0.3f, 1}, 18}});
    p.text({card.x, card.y + 12, card.w, 36}, "Advertisement", 26, {1, 1, 1, 0.6f});
    const AdDisplay::Creative& c = i.creative;
    // Without a headline the label fills the card alone; picture and body are left out too.
    if (c.headline.empty()) {
        p.text({card.x + 40, card.y + 80, card.w - 80, 280}, i.label, 40, kWhite, Painter::Align::Center, true);
    } else {
        drawPicture(p, c.picture, {240, 170, 360, 320});
        p.text({640, 170, 400, 110}, c.headline, 42, kWhite, Painter::Align::Left, true);
        p.text({640, 290, 400, 200}, c.body, 28, {1, 1, 1, 0.85f}, Painter::Align::Left);
    }
    // The play bar fills as the ad plays.
    const Rect bar{240, 550, 520, 12};
    p.fill(bar, {1, 1, 1, 0.15f}, 6);
    // A duration of 0 shows a full bar instead of dividing by zero. 7.5 s played of 30 gives 0.25,
    // or 130 of the 520 units.
    const float share = i.duration > 0 ? float(std::clamp(i.played / i.duration, 0.0, 1.0)) : 1.0f;
    p.fill({bar.x, bar.y, bar.w * share, bar.h}, kAdYellow, 6);
    p.text({24, 24, 700, 56}, countdownText(ads), 30, {1, 1, 1, 0.9f}, Painter::Align::Left, true);
    if (keys)
        p.text({bar.x, bar.y + 18, bar.w, 32}, std::string("Esc: close   ") + kActionKey + ": " + actionLabel(ads), 24,
               {1, 1, 1, 0.7f}, Painter::Align::Left);
    // The buttons use the same rectangles click() tests, and the error button the same condition,
    // so what is drawn is what answers.
    button(p, kLearnMoreButton, actionLabel(ads), 28, kLearnMoreButton.contains(px, py), kAdYellow);
    button(p, kCloseButton, closeLabel(ads), 30, kCloseButton.contains(px, py), {0.85f, 0.85f, 0.85f, 1});
    if (i.errorButton)
        button(p, kErrorButton, "Simulate error (F8)", 26, kErrorButton.contains(px, py), {0.35f, 0.12f, 0.12f, 1});
}

std::string AdOverlay::countdownText(const AdDisplay& ads) {
    const AdDisplay::Interstitial& i = ads.interstitial();
    if (i.playedOut()) return "Ad finished";
    // Rounds up, so 4.2 s left reads 5. The small subtraction keeps a floating-point remainder
    // such as 5.00000001 from reading 6.
    return "Ad ends in " + std::to_string(int(std::ceil(i.remaining() - 1e-7))) + " s";
}

std::string AdOverlay::closeLabel(const AdDisplay& ads) {
    const AdDisplay::Interstitial& i = ads.interstitial();
    // Only the wording changes: either label stands on the button that sends Answer::Close.
    return i.skippable && !i.playedOut() ? "Skip" : "Close";
}

std::string AdOverlay::actionLabel(const AdDisplay& ads) {
    const std::string& cta = ads.interstitial().creative.callToAction;
    return cta.empty() ? "Learn more" : cta;
}

// ---- Input ------------------------------------------------------------------------------------

bool AdOverlay::click(AdDisplay& ads, float x, float y) {
    if (!ads.interstitial().shown) return false;
    if (kCloseButton.contains(x, y)) ads.answer(AdDisplay::Answer::Close);
    else if (kLearnMoreButton.contains(x, y)) ads.answer(AdDisplay::Answer::Click);
    else if (ads.interstitial().errorButton && kErrorButton.contains(x, y)) ads.answer(AdDisplay::Answer::PlaybackError);
    // A click beside the buttons counts as used too, so the caller can keep it from whatever lies
    // under the ad.
    return true;
}

bool AdOverlay::key(AdDisplay& ads, const std::string& key) {
    if (!ads.interstitial().shown) return false;
    if (KeyNames::same(key, "Escape") || KeyNames::same(key, "Backspace")) ads.answer(AdDisplay::Answer::Close);
    else if (KeyNames::same(key, kActionKey)) ads.answer(AdDisplay::Answer::Click);
    else if (KeyNames::same(key, "F8") && ads.interstitial().errorButton) ads.answer(AdDisplay::Answer::PlaybackError);
    return true;
}

// Returns a key name that key() understands as closing, or an empty string for a button the ad
// does not use.
std::string AdOverlay::padKey(const std::string& button) {
    // A stays the game's: a pad has no button named on the ad, so it only closes it.
    if (button == "B" || button == "Back") return "Escape";
    return "";
}

bool AdOverlay::frameKey(AdDisplay* ads, bool shownAtFrameStart, const std::string& k) {
    // Goes by the state at the start of the frame: if one key closes the ad, later keys of that
    // frame are still used up, and an ad that opens during the frame does not take keys pressed
    // before it was seen.
    if (!shownAtFrameStart) return false;
    if (ads) key(*ads, k); // nothing once the ad has gone
    return true;
}

bool AdOverlay::frameClick(AdDisplay* ads, bool shownAtFrameStart, float x, float y) {
    // The same rule as in frameKey(); the result of click() is ignored because the ad may already
    // have closed within this frame.
    if (!shownAtFrameStart) return false;
    if (ads) click(*ads, x, y);
    return true;
}

} // namespace rt
