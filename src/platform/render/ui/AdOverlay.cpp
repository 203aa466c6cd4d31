#include "platform/render/ui/AdOverlay.h"

#include <algorithm>

#include "platform/adnetworks/AdDisplay.h"
#include "platform/render/ui/Painter.h"
#include "platform/render/window/KeyNames.h"

namespace rt {

void AdOverlay::draw(const AdDisplay& ads, Painter& p, float px, float py) {
    for (const AdDisplay::Banner& b : ads.banners()) {
        p.fill(b.rect, {0.93f, 0.93f, 0.9f, 0.96f}, 4);
        p.outline(b.rect, {0.2f, 0.2f, 0.2f, 0.6f}, 4, 1.5f);
        Rect tag{b.rect.x + 4, b.rect.y + 4, 30, 16};
        p.fill(tag, {0.95f, 0.75f, 0.1f, 1}, 3);
        p.text(tag, "AD", 12, {0.1f, 0.1f, 0.1f, 1}, Painter::Align::Center, true);
        p.text({b.rect.x + 38, b.rect.y, b.rect.w - 42, b.rect.h}, b.label, std::min(22.0f, b.rect.h * 0.42f),
               {0.15f, 0.15f, 0.18f, 1});
    }
    const AdDisplay::Interstitial& i = ads.interstitial();
    if (!i.shown) return;
    // Beyond the reference screen too, so letterbox bars are covered.
    p.fill({-4000, -4000, 9280, 8720}, {0.02f, 0.03f, 0.05f, 0.94f});
    Rect card{240, 150, 800, 420};
    p.fill(card, {0.16f, 0.2f, 0.3f, 1}, 18);
    p.text({card.x, card.y + 20, card.w, 40}, "Advertisement", 22, {1, 1, 1, 0.6f});
    p.text({card.x + 40, card.y + 80, card.w - 80, card.h - 160}, i.label, 40, {1, 1, 1, 1}, Painter::Align::Center, true);
    const Rect& c = AdDisplay::kCloseButton;
    bool hover = c.contains(px, py);
    p.fill(c, hover ? Color{1, 1, 1, 1} : Color{0.85f, 0.85f, 0.85f, 1}, 10);
    p.text(c, "Close", 22, {0.1f, 0.1f, 0.12f, 1}, Painter::Align::Center, true);
}

bool AdOverlay::click(AdDisplay& ads, float x, float y) {
    if (!ads.interstitial().shown) return false;
    if (AdDisplay::kCloseButton.contains(x, y)) ads.closeInterstitial();
    return true;
}

bool AdOverlay::key(AdDisplay& ads, const std::string& key) {
    if (!ads.interstitial().shown) return false;
    if (KeyNames::same(key, "Escape")) ads.closeInterstitial();
    return true;
}

} // namespace rt
