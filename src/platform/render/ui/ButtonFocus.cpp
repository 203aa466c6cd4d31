/*
 * Keeps a keyboard or gamepad focus among the UI's buttons and clicks the one that has it. press()
 * passes a key through a fixed series of tries and ends in move() or next(), which both choose
 * from UiRenderer::keyButtons as that list is at the moment. The only state is the reference to
 * the focused button. It is read through focused(), which looks it up in the present list, so a
 * button that can no longer be reached counts as no focus.
 */
#include "platform/render/ui/ButtonFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/adnetworks/AdDisplay.h"
#include "platform/core/Runtime.h"
#include "platform/render/ui/Painter.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/render/ui/UiZoom.h"
#include "platform/render/window/KeyNames.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"

namespace rt {

namespace {

bool pressesFocus(const std::string& key) { return KeyNames::same(key, "Enter") || KeyNames::same(key, "Space"); }

} // namespace

bool ButtonFocus::panelShown(Runtime& rt) {
    std::vector<Button*> buttons = UiRenderer::keyButtons(rt);
    // The first button can answer for the whole list, because while some reachable buttons lie on
    // a panel the list holds only those.
    return !buttons.empty() && UiRenderer::onPanel(*buttons.front());
}

bool ButtonFocus::worksButtons(Runtime& rt) { return !VehicleController::findPlayer(rt) || panelShown(rt); }

Button* ButtonFocus::focused(Runtime& rt) const {
    Button* b = focus_.get();
    if (!b) return nullptr;
    std::vector<Button*> buttons = UiRenderer::keyButtons(rt);
    return std::find(buttons.begin(), buttons.end(), b) != buttons.end() ? b : nullptr;
}

void ButtonFocus::clear() { focus_.reset(); }

bool ButtonFocus::press(Runtime& rt, const std::string& key) {
    AdDisplay* ads = rt.findSystem<AdDisplay>();
    // While a full-screen ad is up, Enter and Space skip the focused button and go on to pressKey,
    // so they can't click something under the ad.
    if (pressesFocus(key) && !(ads && ads->interstitial().shown))
        if (Button* b = focused(rt)) return b->click();
    if (UiRenderer::pressKey(rt, key)) return true; // the ad, then a button marked with the key
    if (KeyNames::same(key, "Up")) return move(rt, 0, -1);
    if (KeyNames::same(key, "Down")) return move(rt, 0, 1);
    if (KeyNames::same(key, "Left")) return move(rt, -1, 0);
    if (KeyNames::same(key, "Right")) return move(rt, 1, 0);
    // Enter and Space get this far only when no focused button took them, so here they place the
    // focus and click nothing.
    if (KeyNames::same(key, "Tab") || pressesFocus(key)) return next(rt);
    return false;
}

bool ButtonFocus::move(Runtime& rt, float dx, float dy) {
    Button* from = focused(rt);
    if (!from) return next(rt);
    // The nearest button that way, a step sideways counting twice a step ahead, so the focus
    // goes down a column rather than to the neighbouring one.
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    const Rect f = UiZoom::placed(rt, *from);
    for (Button* b : UiRenderer::keyButtons(rt)) {
        const Rect r = UiZoom::placed(rt, *b);
        float vx = (r.x + r.w / 2) - (f.x + f.w / 2);
        float vy = (r.y + r.h / 2) - (f.y + f.h / 2);
        // (dx, dy) is a unit step, so this dot product is the distance ahead and the cross product
        // in the score is the distance sideways. For Down, a button 100 below and 10 aside scores
        // 100 + 2 * 10 = 120 and beats one 60 below and 40 aside, which scores 140.
        float ahead = vx * dx + vy * dy;
        // Buttons behind the focus or level with it are no candidates, so Up and Down never jump
        // to a neighbour in the same row.
        if (b == from || ahead < 1) continue;
        float score = ahead + 2 * std::fabs(vx * dy - vy * dx);
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) focus_.reset(best);
    return true; // at the edge the focus stays, and the key is still the focus's
}

bool ButtonFocus::next(Runtime& rt) {
    std::vector<Button*> buttons = UiRenderer::keyButtons(rt);
    if (buttons.empty()) return false;
    Button* from = focused(rt);
    size_t i = 0;
    if (from)
        while (i < buttons.size() && buttons[i] != from) ++i;
    // Wraps round at the end: with three buttons and the last in focus, (2 + 1) % 3 gives the
    // first.
    focus_.reset(from ? buttons[(i + 1) % buttons.size()] : buttons.front());
    return true;
}

void ButtonFocus::draw(Runtime& rt, Painter& painter) const {
    Button* b = focused(rt);
    if (!b) return;
    const Rect r = UiZoom::placed(rt, *b);
    Rect ring{r.x - 5, r.y - 5, r.w + 10, r.h + 10};
    painter.outline(ring, {1, 1, 1, 0.95f}, 14, 3);
}

} // namespace rt
