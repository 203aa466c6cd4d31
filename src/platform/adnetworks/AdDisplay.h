#pragma once
// What the advertising code wants on screen, for the window to draw. Header only and free of
// any window code (it needs only core), so the ad networks and the headless runner fill it and
// the window reads it:
//
//   auto& ads = runtime.system<rt::AdDisplay>();
//   ads.showBanner("top-left", "Primary banner 1", {0, 0, 320, 50});   // traced: "banner"
//   ads.showInterstitial({true, "Primary interstitial", false, 5.0, 0}, [this](Answer a) { ... });
//
// The window (render's AdOverlay) draws each shown banner with its house ad at the screen's edge
// its slot names and a full-screen ad as an overlay with its count-down and buttons; while the overlay is up it
// takes every click and key. The ad networks (AdNetworks) fill and empty it; the player's (or a
// script's) answers go back to the network that shows the ad.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/core/Rect.h"
#include "platform/core/Runtime.h"
#include "platform/core/System.h"

namespace rt {

class AdDisplay : public System {
public:
    // What an ad shows the player. `picture` names a drawing the window knows ("" for none).
    struct Creative {
        std::string headline, body, callToAction, picture;
    };
    struct Banner {
        std::string slot;  // the facade's name for the place ("top-left", ...)
        std::string label; // the network's own name for it (its ad unit)
        Rect rect;         // reference-screen rectangle
        Creative creative; // what it shows; without a headline the label is written instead
    };
    // What the player can do about a shown full-screen ad.
    enum class Answer { Close, Click, PlaybackError };
    struct Interstitial {
        bool shown = false;
        std::string label;  // the network's own name for it (kind and ad unit)
        Creative creative;  // what it shows; without a headline the label is written instead
        bool errorButton = false; // offer a simulated playback error (F8), for trying that path
        bool skippable = false; // closing before the end skips it (a rewarded ad then pays nothing)
        double duration = 0;   // seconds the ad plays
        double played = 0;     // seconds played so far

        bool playedOut() const { return played + 1e-7 >= duration; }
        double remaining() const { return playedOut() ? 0 : duration - played; }
    };

    explicit AdDisplay(Runtime& rt) : trace_(rt.trace()) {}

    // Shows or replaces the banner of a slot. A banner that appears, and one that goes, is traced
    // ("banner": `slot`, `shown`), as the player sees it: a banner asked to show before its ad
    // has arrived appears when the ad does.
    void showBanner(const std::string& slot, std::string label, Rect rect, Creative creative = {}) {
        if (Banner* b = find(slot)) {
            b->label = std::move(label);
            b->rect = rect;
            b->creative = std::move(creative);
            return;
        }
        banners_.push_back({slot, std::move(label), rect, std::move(creative)});
        trace_.event("banner", {{"slot", slot}, {"shown", true}});
    }
    void hideBanner(const std::string& slot) {
        if (Banner* b = find(slot)) {
            banners_.erase(banners_.begin() + (b - banners_.data()));
            trace_.event("banner", {{"slot", slot}, {"shown", false}});
        }
    }
    const std::vector<Banner>& banners() const { return banners_; }
    bool bannerShown(const std::string& slot) const {
        for (const Banner& b : banners_)
            if (b.slot == slot) return true;
        return false;
    }

    // Covers the game with `ad`; `onAnswer` hears what the player does about it.
    void showInterstitial(Interstitial ad, std::function<void(Answer)> onAnswer = {}) {
        interstitial_ = std::move(ad);
        interstitial_.shown = true;
        onAnswer_ = std::move(onAnswer);
    }
    void setPlayed(double seconds) { interstitial_.played = seconds; }
    // The player's answer: hides the ad, then tells its network once. Nothing shown, nothing done.
    void answer(Answer a) {
        if (!interstitial_.shown) return;
        auto told = std::move(onAnswer_);
        onAnswer_ = nullptr;
        interstitial_ = {};
        if (told) told(a);
    }
    void closeInterstitial() { answer(Answer::Close); }
    // The ad ended on its own (played out, failed): hides it without an answer.
    void hideInterstitial() {
        interstitial_ = {};
        onAnswer_ = nullptr;
    }
    const Interstitial& interstitial() const { return interstitial_; }

private:
    Banner* find(const std::string& slot) {
        for (Banner& b : banners_)
            if (b.slot == slot) return &b;
        return nullptr;
    }

    Trace& trace_;
    std::vector<Banner> banners_;
    Interstitial interstitial_;
    std::function<void(Answer)> onAnswer_;
};

} // namespace rt
