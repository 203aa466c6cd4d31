#pragma once
// What the advertising code wants on screen, for the window to draw. Header only and free of
// any window code (it needs only core), so the ad networks and the headless runner fill it and
// the window reads it:
//
//   auto& ads = runtime.system<rt::AdDisplay>();
//   ads.showBanner("top-left", "Primary banner 1", {0, 0, 320, 50});
//   ads.showInterstitial("Primary interstitial", [this] { onInterstitialClosed(); });
//
// The window (render's AdOverlay) draws each shown banner as a labelled rectangle at its slot
// and the interstitial as a full-screen overlay with a close button (Escape closes it too);
// while the overlay is up it takes every click. A headless run closes it with
// closeInterstitial(); the ad networks (AdNetworks) fill and empty it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/core/System.h"

namespace rt {

class Runtime;

class AdDisplay : public System {
public:
    struct Banner {
        std::string slot;  // the facade's name for the place ("top-left", ...)
        std::string label; // written inside the rectangle
        Rect rect;         // reference-screen rectangle
    };
    struct Interstitial {
        bool shown = false;
        std::string label;
        std::function<void()> onClose;
    };

    explicit AdDisplay(Runtime&) {}

    // Shows or replaces the banner of a slot.
    void showBanner(const std::string& slot, std::string label, Rect rect) {
        for (Banner& b : banners_)
            if (b.slot == slot) {
                b.label = std::move(label);
                b.rect = rect;
                return;
            }
        banners_.push_back({slot, std::move(label), rect});
    }
    void hideBanner(const std::string& slot) {
        for (size_t i = 0; i < banners_.size(); ++i)
            if (banners_[i].slot == slot) {
                banners_.erase(banners_.begin() + long(i));
                return;
            }
    }
    const std::vector<Banner>& banners() const { return banners_; }

    void showInterstitial(std::string label, std::function<void()> onClose = {}) {
        interstitial_ = {true, std::move(label), std::move(onClose)};
    }
    // The player closed it (or a script did): hides it, then calls its onClose once.
    void closeInterstitial() {
        if (!interstitial_.shown) return;
        auto done = std::move(interstitial_.onClose);
        interstitial_ = {};
        if (done) done();
    }
    // The ad ended on its own (played out, failed): hides it without calling its onClose.
    void hideInterstitial() { interstitial_ = {}; }
    const Interstitial& interstitial() const { return interstitial_; }

    // Where the window puts the overlay's close button, in reference coordinates.
    static constexpr Rect kCloseButton{1150, 24, 106, 48};

private:
    std::vector<Banner> banners_;
    Interstitial interstitial_;
};

} // namespace rt
