#pragma once
// Text measured with the font the UI draws with (the real glyph advances, through ImGui's
// font): where a text breaks into lines in a given width, whether it fits a rectangle, and the
// size a button's label is drawn at so it stays inside its button. Painter draws with it and
// the layout test measures with it, so what the test measures is what a player sees.
#include <string>
#include <vector>

#include "platform/core/Rect.h"

struct ImFont;

namespace rt {

class TextFit {
public:
    // Lines are this many times the text's size apart.
    static constexpr float kLineHeight = 1.15f;
    // A button's label keeps this far from its button's sides.
    static constexpr float kLabelInset = 6;

    TextFit(ImFont* regular, ImFont* bold);

    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    // The lines of `s` (broken at newlines and where a word would pass `width`) at `size`,
    // all in the same unit (reference or surface pixels). A single glyph wider than `width`
    // still takes a line.
    std::vector<Line> lines(const std::string& s, float size, float width, bool bold) const;
    // Whether `s` at `size`, wrapped to the rectangle's width, lies inside it (a hair of
    // rounding allowed).
    bool fits(const Rect& r, const std::string& s, float size, bool bold) const;
    // The label's size in a button of this rectangle: `size`, or smaller, down to `floor`,
    // until it fits on one line between the insets.
    float labelSize(const Rect& button, const std::string& label, float size, float floor) const;
    // The rectangle a button's label is drawn in.
    static Rect labelBox(const Rect& button);

    ImFont* font(bool bold) const { return bold ? bold_ : regular_; }

private:
    ImFont* regular_;
    ImFont* bold_;
};

} // namespace rt
