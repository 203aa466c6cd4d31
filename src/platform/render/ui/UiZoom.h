#pragma once
// Sizes for thumbs. The scenes lay their widgets out on the 1280 x 720 reference screen, sized
// for a desktop window; a phone lying down shows that screen about 390 CSS pixels high, where a
// 48-pixel button is 26 CSS pixels. On a touch screen every button is therefore made at least
// kMinTargetCss CSS pixels (about 9 mm) a side and every text at least kMinTextCss CSS pixels
// high, by one rule rather than a second layout per scene:
//   - Widgets grow in groups: an opaque panel with everything it holds, or a widget standing on
//     its own (a HUD button, the timer). A panel about as wide as the screen (the garage's
//     bottom bar, a loading screen) is a backdrop, not a group: it keeps its size and what it
//     holds grows group by group.
//   - A group grows by the least factor that brings its smallest button and its smallest text
//     to the minimum, as far as the group still fits the screen, about the screen edge it keeps
//     to (within kEdge reference pixels of it: a corner button stays in its corner, its
//     distance to the edge growing with it) or else, and always along a side it spans half
//     the screen or more, about its own centre, and is then moved back onto the screen where
//     it would stand over an edge.
//   - A text is drawn at its size times the group's factor, and never below the minimum.
// So a widget added to a panel gets its phone size with the panel. A desktop (a mouse, no
// touch) and a touch screen whose reference pixel is already large enough see the layout as
// authored.
#include <unordered_map>

#include "platform/core/Fwd.h"
#include "platform/core/Rect.h"
#include "platform/core/System.h"
#include "platform/ui/Fwd.h"

namespace rt {

class Text;

class UiZoom : public System {
public:
    static constexpr float kMinTargetCss = 44;
    static constexpr float kMinTextCss = 14;
    // A group this close to a screen edge keeps to it (the top row's second line of buttons
    // too, so it stays under the first).
    static constexpr float kEdge = 130;
    // How close a grown group may come to the screen's edges.
    static constexpr float kMargin = 8;
    // A panel at least this share of the screen wide is a backdrop, not a group.
    static constexpr float kBarShare = 0.9f;
    // A button's label: at most this size, and this share of the button's height.
    static constexpr float kMaxLabelSize = 30;
    static constexpr float kLabelShare = 0.48f;

    explicit UiZoom(Runtime&) {}
    UiZoom() = default;

    // This frame's screen: for a mouse, off; for a touch screen, `pixelRatio` surface pixels per
    // CSS pixel and the UI's layout drawing one reference pixel as `layoutScale` surface pixels.
    // The groups worked out are forgotten at every frame's end and scene change (objects come
    // and go) and at every call.
    void set(bool touch, float pixelRatio, float layoutScale);
    void frameEnd() override { groups_.clear(); }
    void sceneUnloaded() override { groups_.clear(); }
    bool on() const { return on_; }
    // The minimum sizes in reference pixels (0 when off).
    float minTarget() const { return on_ ? kMinTargetCss * ratio_ / scale_ : 0; }
    float minText() const { return on_ ? kMinTextCss * ratio_ / scale_ : 0; }

    // Where a widget lies now, and how much its group grew.
    Rect rect(const Widget& w);
    float zoom(const Widget& w);
    // The object whose subtree grows with the widget, or null (a backdrop bar keeps its size).
    static const SceneObject* groupOf(const Widget& w);
    // The size a text or a button's label is drawn at, before fitting it to its button.
    float fontSize(const Text& t);
    float labelSize(const Button& b);

    // The same through the runtime's UiZoom when there is one (the window sets it), else as
    // authored.
    static Rect placed(Runtime& rt, const Widget& w);
    static UiZoom* of(Runtime& rt);

private:
    struct Group {
        float zoom = 1;
        float ax = 0, ay = 0; // the point it grows about
        float dx = 0, dy = 0; // the move back onto the screen after
    };
    const Group& group(const Widget& w);
    static Rect apply(const Group& g, const Rect& r);

    bool on_ = false;
    float ratio_ = 1, scale_ = 1;
    std::unordered_map<const SceneObject*, Group> groups_;
};

} // namespace rt
