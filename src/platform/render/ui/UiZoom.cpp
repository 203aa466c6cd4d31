#include "platform/render/ui/UiZoom.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace rt {

namespace {

constexpr float kSeeThrough = 0.05f; // as UiRenderer: a layout container, not a backdrop

bool isBar(const Widget& w) { return dynamic_cast<const Panel*>(&w) && w.rect.w >= UiZoom::kBarShare * kReferenceWidth; }

bool hasGroupWidget(const SceneObject& o) {
    for (const Widget* w : o.getComponents<Widget>()) {
        if (isBar(*w)) return false;
        if (auto* p = dynamic_cast<const Panel*>(w); p && p->color.a <= kSeeThrough) continue;
        return true;
    }
    return false;
}

bool hasBar(const SceneObject& o) {
    for (const Widget* w : o.getComponents<Widget>())
        if (isBar(*w)) return true;
    return false;
}

// The object whose subtree is the widget's group: the outermost object on the way down to it
// with a widget that is not a backdrop, below the last backdrop bar on that way.
const SceneObject* groupRoot(const SceneObject& o) {
    std::vector<const SceneObject*> path;
    for (const SceneObject* p = &o; p; p = p->parent()) path.push_back(p);
    const SceneObject* root = nullptr;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (hasBar(**it)) root = nullptr;
        else if (!root && hasGroupWidget(**it)) root = *it;
    }
    return root;
}

struct Needs {
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    float zoom = 1;
};

void gather(const SceneObject& o, float minTarget, float minText, Needs& n) {
    for (const Widget* w : o.getComponents<Widget>()) {
        if (auto* p = dynamic_cast<const Panel*>(w); p && p->color.a <= kSeeThrough) continue;
        // A text with no words draws nothing: its size counts, its place does not.
        auto* words = dynamic_cast<const Text*>(w);
        if (!words || !words->text.empty() || !words->touchText.empty()) {
            n.x0 = std::min(n.x0, w->rect.x);
            n.y0 = std::min(n.y0, w->rect.y);
            n.x1 = std::max(n.x1, w->rect.x + w->rect.w);
            n.y1 = std::max(n.y1, w->rect.y + w->rect.h);
        }
        if (auto* b = dynamic_cast<const Button*>(w)) {
            const float side = std::min(b->rect.w, b->rect.h);
            if (side > 0) n.zoom = std::max(n.zoom, minTarget / side);
        } else if (auto* t = dynamic_cast<const Text*>(w); t && t->fontSize > 0) {
            n.zoom = std::max(n.zoom, minText / t->fontSize);
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) gather(o.child(i), minTarget, minText, n);
}

// Where along one axis a group of [lo, hi] grows from, on a screen of `size`: the edge it keeps
// to, unless it spans half the screen or more (a panel in the middle grows about its centre).
float anchor(float lo, float hi, float size) {
    if (hi - lo < size / 2) {
        if (lo <= UiZoom::kEdge) return 0;
        if (hi >= size - UiZoom::kEdge) return size;
    }
    return (lo + hi) / 2;
}

// How far a span must move to lie within the screen's margins.
float shift(float lo, float hi, float size) {
    if (lo < UiZoom::kMargin) return UiZoom::kMargin - lo;
    if (hi > size - UiZoom::kMargin) return std::max(UiZoom::kMargin - lo, size - UiZoom::kMargin - hi);
    return 0;
}

} // namespace

void UiZoom::set(bool touch, float pixelRatio, float layoutScale) {
    on_ = touch && pixelRatio > 0 && layoutScale > 0;
    ratio_ = std::max(pixelRatio, 0.01f);
    scale_ = std::max(layoutScale, 0.01f);
    groups_.clear();
}

const UiZoom::Group& UiZoom::group(const Widget& w) {
    static const Group kNone;
    if (!on_) return kNone;
    const SceneObject* root = groupRoot(w.object());
    if (!root) return kNone;
    auto it = groups_.find(root);
    if (it != groups_.end()) return it->second;
    Needs n;
    gather(*root, minTarget(), minText(), n);
    Group g;
    if (n.x1 > n.x0 && n.y1 > n.y0) {
        const float bw = n.x1 - n.x0, bh = n.y1 - n.y0;
        const float fit = std::min((kReferenceWidth - 2 * kMargin) / bw, (kReferenceHeight - 2 * kMargin) / bh);
        g.zoom = std::max(1.0f, std::min(n.zoom, fit));
        g.ax = anchor(n.x0, n.x1, kReferenceWidth);
        g.ay = anchor(n.y0, n.y1, kReferenceHeight);
        const Rect grown = apply(g, {n.x0, n.y0, bw, bh});
        g.dx = shift(grown.x, grown.x + grown.w, kReferenceWidth);
        g.dy = shift(grown.y, grown.y + grown.h, kReferenceHeight);
    }
    return groups_.emplace(root, g).first->second;
}

Rect UiZoom::apply(const Group& g, const Rect& r) {
    return {g.ax + (r.x - g.ax) * g.zoom + g.dx, g.ay + (r.y - g.ay) * g.zoom + g.dy, r.w * g.zoom, r.h * g.zoom};
}

Rect UiZoom::rect(const Widget& w) { return on_ ? apply(group(w), w.rect) : w.rect; }

float UiZoom::zoom(const Widget& w) { return group(w).zoom; }

const SceneObject* UiZoom::groupOf(const Widget& w) { return groupRoot(w.object()); }

float UiZoom::fontSize(const Text& t) { return std::max(t.fontSize * zoom(t), minText()); }

float UiZoom::labelSize(const Button& b) {
    return std::max(std::min(kMaxLabelSize, b.rect.h * kLabelShare) * zoom(b), minText());
}

UiZoom* UiZoom::of(Runtime& rt) { return rt.findSystem<UiZoom>(); }

Rect UiZoom::placed(Runtime& rt, const Widget& w) {
    UiZoom* z = of(rt);
    return z ? z->rect(w) : w.rect;
}

} // namespace rt
