/*
 * Draws the scenes' widgets and finds the button that a pointer or a key means. Both work from
 * shownWidgets(), whose order is the paint order: draw() walks it forwards, and the searches walk
 * it backwards so that the topmost widget answers first. Drawing and hit tests take their
 * rectangles from the same UiZoom, so a grown button is pressed where it is seen. Clicks and keys
 * are offered to the ad overlay before the game's buttons.
 */
#include "platform/render/ui/UiRenderer.h"

#include <algorithm>
#include <functional>

#include "platform/adnetworks/AdDisplay.h"
#include "platform/core/Runtime.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/render/ui/AdOverlay.h"
#include "platform/render/ui/Painter.h"
#include "platform/render/ui/TextFit.h"
#include "platform/render/ui/UiZoom.h"
#include "platform/render/window/KeyNames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"

namespace rt {

namespace {

constexpr float kPanelRounding = 14;
constexpr float kButtonRounding = 10;
// A label that does not fit its button on a desktop shrinks at most to this.
constexpr float kSmallestLabel = 14;

// Adds a parent's widgets before its children's, so children paint over their parent. An inactive
// object drops its whole subtree, while a widget that is not shown leaves its children in.
void collect(SceneObject& o, std::vector<Widget*>& out) {
    if (!o.activeInHierarchy()) return;
    for (Widget* w : o.getComponents<Widget>())
        if (w->shown()) out.push_back(w);
    for (size_t i = 0; i < o.childCount(); ++i) collect(o.child(i), out);
}

// Pulls the colour into a narrow middle range and thins its alpha: a luminance of 0.5 becomes
// 0.55, 0.55, 0.57.
Color greyed(const Color& c) {
    float l = Painter::luminance(c);
    Color g{l * 0.6f + 0.25f, l * 0.6f + 0.25f, l * 0.6f + 0.27f, c.a * 0.6f};
    return g;
}

} // namespace

std::vector<Widget*> UiRenderer::shownWidgets(Runtime& rt) {
    std::vector<Widget*> out;
    // The persistent scene comes last, so its widgets lie over the active scene's and are hit
    // first.
    for (Scene* s : {&rt.activeScene(), &rt.persistentScene()})
        for (size_t i = 0; i < s->rootCount(); ++i) collect(s->root(i), out);
    return out;
}

// Takes reference coordinates. The button found may be one that is not interactable, which draw()
// needs for its tip; callers that want a live one must check.
Button* UiRenderer::buttonAt(Runtime& rt, float x, float y) {
    std::vector<Widget*> widgets = shownWidgets(rt);
    UiZoom* zoom = UiZoom::of(rt);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        Widget* w = *it;
        if (!(zoom ? zoom->rect(*w) : w->rect).contains(x, y)) continue;
        if (auto* b = dynamic_cast<Button*>(w)) return b;
        // A panel solid enough to hide what is behind it also blocks presses there; texts, images
        // and fainter panels let the search go on.
        if (auto* panel = dynamic_cast<Panel*>(w); panel && panel->color.a > kSeeThrough) return nullptr;
    }
    return nullptr;
}

bool UiRenderer::onPanel(const Button& b) {
    // Starts at the parent, so a panel on the button's own object does not count.
    for (SceneObject* o = b.object().parent(); o; o = o->parent())
        for (Panel* panel : o->getComponents<Panel>())
            if (panel->shown() && panel->color.a > kSeeThrough) return true;
    return false;
}

bool UiRenderer::panelUp(Runtime& rt) {
    // keyButtons() returns either buttons on panels alone or none of them, so a panel without a
    // reachable, interactable button does not count as up.
    for (Button* b : keyButtons(rt))
        if (onPanel(*b)) return true;
    return false;
}

bool UiRenderer::inPrompt(const Widget& w) {
    // Unlike onPanel(), this starts at the widget's own object, so the prompt panel itself is
    // found too.
    for (const SceneObject* o = &w.object(); o; o = o->parent())
        for (const Panel* panel : o->getComponents<Panel>())
            if (panel->prompt && panel->shown()) return true;
    return false;
}

std::vector<Button*> UiRenderer::keyButtons(Runtime& rt) {
    std::vector<Button*> all, onPanels;
    for (Widget* w : shownWidgets(rt)) {
        auto* b = dynamic_cast<Button*>(w);
        if (!b || !b->interactable) continue;
        const Rect r = UiZoom::placed(rt, *b);
        // A button counts when a press at its centre would reach it, which leaves out those
        // covered by a panel or by another button.
        if (buttonAt(rt, r.x + r.w / 2, r.y + r.h / 2) == b) (onPanel(*b) ? onPanels : all).push_back(b);
    }
    // Buttons on a panel shut out the rest, so a key cannot press something beside an open panel.
    return onPanels.empty() ? all : onPanels;
}

Button* UiRenderer::buttonForKey(Runtime& rt, const std::string& key) {
    std::vector<Button*> buttons = keyButtons(rt);
    // When two buttons share a key, the one painted last gets it.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if (!(*it)->key.empty() && KeyNames::same((*it)->key, key)) return *it;
    return nullptr;
}

bool UiRenderer::clickAt(Runtime& rt, float x, float y) {
    // A click the overlay takes ends here and does not reach a button under the ad.
    if (AdDisplay* ads = rt.findSystem<AdDisplay>(); ads && AdOverlay::click(*ads, x, y)) return true;
    Button* b = buttonAt(rt, x, y);
    return b && b->click();
}

bool UiRenderer::pressKey(Runtime& rt, const std::string& key) {
    if (AdDisplay* ads = rt.findSystem<AdDisplay>(); ads && AdOverlay::key(*ads, key)) return true;
    Button* b = buttonForKey(rt, key);
    return b && b->click();
}

void UiRenderer::drawPanel(Painter& p, const Rect& rect, const Color& color, const std::string& title, float z) {
    // Shadow and outline fade with the panel's alpha, so a faint panel does not get a hard edge.
    p.raisedFill(rect, color, kPanelRounding * z, 0.3f * color.a);
    p.outline(rect, {1, 1, 1, 0.08f * color.a}, kPanelRounding * z, 1.5f);
    if (!title.empty()) {
        Rect r{rect.x + 16 * z, rect.y + 10 * z, rect.w - 32 * z, kPanelTitleSize * 1.4f * z};
        p.text(r, title, kPanelTitleSize * z, {1, 1, 1, 0.95f}, Painter::Align::Center, true);
    }
}

void UiRenderer::drawButton(Painter& p, const Rect& rect, const std::string& label, const Color& color, bool live,
                            bool hovered, bool pressed, float labelSize, float z) {
    Color fill = color;
    // A button that is not live ignores hovering and pressing, and below it loses its shadow as
    // well.
    if (!live) fill = greyed(fill);
    else if (hovered) fill = Painter::shade(fill, pressed ? -0.18f : 0.14f);
    // A lighter top half gives the button a little body.
    const Painter::Patch top{{rect.x + 2, rect.y + 2, rect.w - 4, rect.h * 0.45f}, {1, 1, 1, live ? 0.10f : 0.04f},
                             kButtonRounding * z - 2};
    p.raisedFill(rect, fill, kButtonRounding * z, live ? 0.3f * fill.a : 0.0f, {top});
    // Chosen from the final fill, after greying or shading, so the label contrasts with what is
    // really painted.
    Color ink = Painter::luminance(fill) > 0.6f ? Color{0.1f, 0.1f, 0.12f, 1} : Color{1, 1, 1, 1};
    if (!live) ink.a = 0.55f;
    // A size of zero or less asks for the default, a share of the button's height up to a cap.
    if (labelSize <= 0) labelSize = std::min(UiZoom::kMaxLabelSize, rect.h * UiZoom::kLabelShare);
    p.text(TextFit::labelBox(rect), label, labelSize, ink, Painter::Align::Center, true);
}

float UiRenderer::labelSize(const Button& b, const Rect& placed, const TextFit& fit, UiZoom* zoom) {
    const float size = zoom ? zoom->labelSize(b) : std::min(UiZoom::kMaxLabelSize, b.rect.h * UiZoom::kLabelShare);
    // Without a zoom that is on, the floor is held to the size itself: a label of size 12 that is
    // too wide would otherwise be raised to 14.
    const float floor = zoom && zoom->on() ? zoom->minText() : std::min(size, kSmallestLabel);
    return fit.labelSize(placed, b.label, size, floor);
}

bool UiRenderer::boldText(const Text& t) { return t.fontSize >= 28; }

float UiRenderer::textSize(const Text& t, UiZoom* zoom) { return zoom ? zoom->fontSize(t) : t.fontSize; }

const std::string& UiRenderer::shownText(const Text& t, bool touch) { return touch && !t.touchText.empty() ? t.touchText : t.text; }

void UiRenderer::draw(Runtime& rt, Painter& p, float pointerX, float pointerY, bool pointerDown) {
    // With no pointer on the surface (a negative coordinate) the point stays far outside the
    // screen, so nothing is hovered.
    float refX = -1e9f, refY = -1e9f;
    if (pointerX >= 0 && pointerY >= 0) p.layout().toReference(pointerX, pointerY, refX, refY);
    Button* hovered = buttonAt(rt, refX, refY);
    // Found once before the loop, since it collects the widgets anew and hit-tests the buttons.
    const bool panelIsUp = panelUp(rt);
    UiZoom* zoom = UiZoom::of(rt);
    const TextFit fit(p.regular(), p.bold());

    for (Widget* w : shownWidgets(rt)) {
        if (panelIsUp && inPrompt(*w)) continue; // no prompt stays under a level's end panel
        const Rect rect = zoom ? zoom->rect(*w) : w->rect;
        const float z = zoom ? zoom->zoom(*w) : 1.0f;
        if (auto* panel = dynamic_cast<Panel*>(w)) {
            drawPanel(p, rect, panel->color, panel->title, z);
        } else if (auto* button = dynamic_cast<Button*>(w)) {
            drawButton(p, rect, button->label, button->color, button->interactable, button == hovered, pointerDown,
                       labelSize(*button, rect, fit, zoom), z);
        } else if (auto* text = dynamic_cast<Text*>(w)) {
            Painter::Align a = text->align == Text::Align::Left    ? Painter::Align::Left
                               : text->align == Text::Align::Right ? Painter::Align::Right
                                                                   : Painter::Align::Center;
            p.text(rect, shownText(*text, touch_), textSize(*text, zoom), text->color, a, boldText(*text));
        } else if (auto* image = dynamic_cast<Image*>(w)) {
            // Zero stands for no texture: an image without a live picture, or whose texture has no
            // id, is painted as a plain rounded box in its colour.
            unsigned tex = 0;
            if (image->picture.alive()) tex = textures_.get(image->picture->file(), rt.log()).id;
            if (tex) p.image(tex, rect, image->color);
            else p.fill(rect, image->color, 6 * z);
        }
    }
    // A button that cannot be pressed (a locked level) says so under the pointer.
    if (hovered && !hovered->interactable) {
        // Placed in reference pixels beside the pointer, and painted after the loop so that no
        // widget covers it.
        Rect tip{refX + 14, refY + 18, 110, 34};
        p.fill(tip, {0.05f, 0.05f, 0.07f, 0.92f}, 6);
        p.text(tip, "Locked", 20, {1, 1, 1, 1}, Painter::Align::Center, true);
    }
}

} // namespace rt
