#pragma once
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/render/ui/UiLayout.h"

struct ImDrawList;
struct ImFont;

namespace rt {

// Drawing in reference-screen coordinates onto an ImGui draw list: the shapes and text of the
// game's UI, the HUD and the ad overlay all go through here so they scale alike.
class Painter {
public:
    enum class Align { Left, Center, Right };

    Painter(ImDrawList* list, const UiLayout& layout, ImFont* regular, ImFont* bold);

    const UiLayout& layout() const { return layout_; }
    ImDrawList* list() const { return list_; }
    float scale() const { return layout_.scale(); }

    void fill(const Rect& r, const Color& c, float rounding = 0);
    void outline(const Rect& r, const Color& c, float rounding = 0, float thickness = 1);
    // A soft drop shadow under a rectangle.
    void shadow(const Rect& r, float rounding, float strength = 0.25f);
    // A shape laid over a fill (a button's sheen, a dial's face): a rounded rectangle, or the
    // circle inscribed in a square `rect` as circle() draws it.
    struct Patch {
        Rect rect;
        Color color;
        float rounding = 0;
        bool disc = false;
    };
    // The same picture as shadow(r, rounding, shadowStrength), fill(r, c, rounding) and the
    // patches in turn, with fewer pixels blended: the shadow only where the fill does not hide
    // it (or, under a see-through fill, in one layer with it), each patch that lies wholly on
    // the fill in one layer with it. A software rasteriser pays for every blended pixel.
    void raisedFill(const Rect& r, const Color& c, float rounding, float shadowStrength, const std::vector<Patch>& patches = {});
    void image(unsigned texture, const Rect& r, const Color& tint, float rounding = 0);
    void circle(float cx, float cy, float radius, const Color& c, bool filled = true, float thickness = 1);
    void line(float x0, float y0, float x1, float y1, const Color& c, float thickness = 1);
    // Text wrapped to the rectangle's width, aligned in it and centred vertically. `size` in
    // reference pixels.
    void text(const Rect& r, const std::string& s, float size, const Color& c, Align align = Align::Center, bool bold = false);
    // Width of a single line in reference pixels.
    float textWidth(const std::string& s, float size, bool bold = false) const;
    // No text drawn smaller than this (reference pixels): a touch screen's minimum (UiZoom).
    void setMinText(float size) { minText_ = size; }
    float minText() const { return minText_; }
    ImFont* regular() const { return regular_; }
    ImFont* bold() const { return bold_; }

    static unsigned packColor(const Color& c);
    // A darker or lighter shade (amount -1 .. 1).
    static Color shade(const Color& c, float amount);
    // Perceived brightness 0 .. 1.
    static float luminance(const Color& c);

private:
    ImDrawList* list_;
    UiLayout layout_;
    ImFont* regular_;
    ImFont* bold_;
    float minText_ = 0;
};

} // namespace rt
