/*
 * Measures text with ImGui's own font metrics, to break it into lines, test it against a box and
 * choose a label size. fits() judges the lines that lines() returns, while labelSize() measures a
 * label as one unwrapped run against labelBox().
 */
#include "platform/render/ui/TextFit.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace rt {

namespace {
constexpr float kSlack = 0.5f; // reference pixels of rounding a fit allows
} // namespace

TextFit::TextFit(ImFont* regular, ImFont* bold) : regular_(regular), bold_(bold ? bold : regular) {}

// The returned lines point into `s`, so the string must outlive them. No font, empty text or a
// size of zero or less gives no lines.
std::vector<TextFit::Line> TextFit::lines(const std::string& s, float size, float width, bool bold) const {
    std::vector<Line> out;
    ImFont* f = font(bold);
    if (!f || s.empty() || size <= 0) return out;
    // A width narrower than the text size is raised to it, so a zero or negative width still
    // wraps; fits() then sees lines wider than the box.
    const float wrap = std::max(width, size);
    const char* p = s.c_str();
    const char* end = p + s.size();
    auto measure = [&](const char* b, const char* e) { return f->CalcTextSizeA(size, FLT_MAX, 0, b, e).x; };
    while (p < end) {
        const char* nl = std::find(p, end, '\n');
        const char* q = p;
        while (q < nl) {
            const char* cut = f->CalcWordWrapPositionA(size / f->FontSize, q, nl, wrap);
            // Without this step the loop would never end when nothing fits.
            if (cut == q) cut = q + 1; // a single glyph wider than the box still takes a line
            const char* lineEnd = cut;
            while (lineEnd > q && lineEnd[-1] == ' ') --lineEnd;
            out.push_back({q, lineEnd, measure(q, lineEnd)});
            q = cut;
            while (q < nl && *q == ' ') ++q;
        }
        // A blank line keeps its height: "a\n\nb" gives three lines, but "a\n" gives one.
        if (nl == p) out.push_back({p, p, 0});
        p = nl < end ? nl + 1 : end;
    }
    return out;
}

bool TextFit::fits(const Rect& r, const std::string& s, float size, bool bold) const {
    const std::vector<Line> ls = lines(s, size, r.w, bold);
    for (const Line& l : ls)
        if (l.width > r.w + kSlack) return false;
    // The last line needs its glyphs' height, not a whole line's spacing.
    const float height = ls.empty() ? 0 : size * (kLineHeight * float(ls.size() - 1) + 1);
    // Three lines at size 20 need 20 * (1.15 * 2 + 1) = 66 pixels.
    return height <= r.h + kSlack;
}

float TextFit::labelSize(const Rect& button, const std::string& label, float size, float floor) const {
    ImFont* f = font(true);
    if (!f || label.empty() || size <= 0) return size;
    const Rect box = labelBox(button);
    const float width = f->CalcTextSizeA(size, FLT_MAX, 0, label.c_str(), label.c_str() + label.size()).x;
    if (width <= box.w || width <= 0) return size;
    // Width is taken as proportional to size: a label 110 wide at size 20 in a box of 88 gets 20 *
    // 88 / 110 * 0.995 = 15.92. When the floor wins, the label can still be wider than the box.
    return std::max(floor, size * box.w / width * 0.995f);
}

Rect TextFit::labelBox(const Rect& b) { return {b.x + kLabelInset, b.y, b.w - 2 * kLabelInset, b.h}; }

} // namespace rt
