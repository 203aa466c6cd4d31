#include "platform/render/ui/ButtonFocus.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/adnetworks/AdDisplay.h"
#include "platform/core/Runtime.h"
#include "platform/render/ui/Painter.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/render/window/KeyNames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"

namespace rt {

namespace {

float centreX(const Button& b) { return b.rect.x + b.rect.w / 2; }
float centreY(const Button& b) { return b.rect.y + b.rect.h / 2; }

bool reachable(Runtime& rt, Button& b) {
    return b.shown() && b.interactable && UiRenderer::buttonAt(rt, centreX(b), centreY(b)) == &b;
}

// The reachable buttons in drawing order.
std::vector<Button*> reachableButtons(Runtime& rt) {
    std::vector<Button*> out;
    for (Widget* w : UiRenderer::shownWidgets(rt))
        if (auto* b = dynamic_cast<Button*>(w); b && reachable(rt, *b)) out.push_back(b);
    return out;
}

bool onPanel(const Button& b) {
    for (SceneObject* o = b.object().parent(); o; o = o->parent())
        for (Panel* panel : o->getComponents<Panel>())
            if (panel->shown() && panel->color.a > UiRenderer::kSeeThrough) return true;
    return false;
}

bool pressesFocus(const std::string& key) { return KeyNames::same(key, "Enter") || KeyNames::same(key, "Space"); }

} // namespace

bool ButtonFocus::panelShown(Runtime& rt) {
    for (Button* b : reachableButtons(rt))
        if (onPanel(*b)) return true;
    return false;
}

Button* ButtonFocus::focused(Runtime& rt) const {
    Button* b = focus_.get();
    return b && reachable(rt, *b) ? b : nullptr;
}

void ButtonFocus::clear() { focus_.reset(); }

bool ButtonFocus::press(Runtime& rt, const std::string& key) {
    AdDisplay* ads = rt.findSystem<AdDisplay>();
    if (pressesFocus(key) && !(ads && ads->interstitial().shown))
        if (Button* b = focused(rt)) return b->click();
    if (UiRenderer::pressKey(rt, key)) return true; // the ad, then a button marked with the key
    if (KeyNames::same(key, "Up")) return move(rt, 0, -1);
    if (KeyNames::same(key, "Down")) return move(rt, 0, 1);
    if (KeyNames::same(key, "Left")) return move(rt, -1, 0);
    if (KeyNames::same(key, "Right")) return move(rt, 1, 0);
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
    for (Button* b : reachableButtons(rt)) {
        float vx = centreX(*b) - centreX(*from), vy = centreY(*b) - centreY(*from);
        float ahead = vx * dx + vy * dy;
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
    std::vector<Button*> buttons = reachableButtons(rt);
    if (buttons.empty()) return false;
    Button* from = focused(rt);
    size_t i = 0;
    if (from)
        while (i < buttons.size() && buttons[i] != from) ++i;
    focus_.reset(from ? buttons[(i + 1) % buttons.size()] : buttons.front());
    return true;
}

void ButtonFocus::draw(Runtime& rt, Painter& painter) const {
    Button* b = focused(rt);
    if (!b) return;
    Rect ring{b->rect.x - 5, b->rect.y - 5, b->rect.w + 10, b->rect.h + 10};
    painter.outline(ring, {1, 1, 1, 0.95f}, 14, 3);
}

} // namespace rt
