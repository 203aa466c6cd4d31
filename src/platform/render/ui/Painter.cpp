#include "platform/render/ui/Painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <vector>

namespace rt {

namespace {

ImVec2 point(const UiLayout& l, float x, float y) { return {l.offsetX() + x * l.scale(), l.offsetY() + y * l.scale()}; }

} // namespace

Painter::Painter(ImDrawList* list, const UiLayout& layout, ImFont* regular, ImFont* bold)
    : list_(list), layout_(layout), regular_(regular), bold_(bold ? bold : regular) {}

unsigned Painter::packColor(const Color& c) {
    auto b = [](float v) { return unsigned(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

Color Painter::shade(const Color& c, float amount) {
    auto f = [&](float v) { return amount >= 0 ? v + (1 - v) * amount : v * (1 + amount); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

float Painter::luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

void Painter::fill(const Rect& r, const Color& c, float rounding) {
    if (c.a <= 0) return;
    list_->AddRectFilled(point(layout_, r.x, r.y), point(layout_, r.x + r.w, r.y + r.h), packColor(c), rounding * scale());
}

void Painter::outline(const Rect& r, const Color& c, float rounding, float thickness) {
    list_->AddRect(point(layout_, r.x, r.y), point(layout_, r.x + r.w, r.y + r.h), packColor(c), rounding * scale(), 0,
                   std::max(1.0f, thickness * scale()));
}

void Painter::shadow(const Rect& r, float rounding, float strength) {
    // One layer, offset down: soft enough at UI sizes and cheap for a software rasteriser.
    fill({r.x - 1, r.y + 3, r.w + 2, r.h + 2}, {0, 0, 0, strength * 0.6f}, rounding + 1);
}

void Painter::image(unsigned texture, const Rect& r, const Color& tint, float rounding) {
    ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));
    list_->AddImageRounded(id, point(layout_, r.x, r.y), point(layout_, r.x + r.w, r.y + r.h), {0, 0}, {1, 1}, packColor(tint),
                           rounding * scale());
}

void Painter::circle(float cx, float cy, float radius, const Color& c, bool filled, float thickness) {
    if (filled) list_->AddCircleFilled(point(layout_, cx, cy), radius * scale(), packColor(c), 48);
    else list_->AddCircle(point(layout_, cx, cy), radius * scale(), packColor(c), 48, std::max(1.0f, thickness * scale()));
}

void Painter::line(float x0, float y0, float x1, float y1, const Color& c, float thickness) {
    list_->AddLine(point(layout_, x0, y0), point(layout_, x1, y1), packColor(c), std::max(1.0f, thickness * scale()));
}

float Painter::textWidth(const std::string& s, float size, bool bold) const {
    ImFont* font = bold ? bold_ : regular_;
    if (!font || s.empty()) return 0;
    return font->CalcTextSizeA(size, FLT_MAX, 0, s.c_str(), s.c_str() + s.size()).x;
}

void Painter::text(const Rect& r, const std::string& s, float size, const Color& c, Align align, bool bold) {
    ImFont* font = bold ? bold_ : regular_;
    if (!font || s.empty() || size <= 0 || c.a <= 0) return;
    const float px = size * scale();
    const float wrap = std::max(r.w * scale(), px);
    // Break into lines at newlines and where a word would pass the rectangle's right edge.
    struct Line {
        const char* begin;
        const char* end;
    };
    std::vector<Line> lines;
    const char* p = s.c_str();
    const char* end = p + s.size();
    while (p < end) {
        const char* nl = std::find(p, end, '\n');
        const char* q = p;
        while (q < nl) {
            const char* cut = font->CalcWordWrapPositionA(px / font->FontSize, q, nl, wrap);
            if (cut == q) cut = q + 1; // a single glyph wider than the box still takes a line
            const char* lineEnd = cut;
            while (lineEnd > q && lineEnd[-1] == ' ') --lineEnd;
            lines.push_back({q, lineEnd});
            q = cut;
            while (q < nl && *q == ' ') ++q;
        }
        if (nl == p) lines.push_back({p, p});
        p = nl < end ? nl + 1 : end;
    }
    const float lineHeight = px * 1.15f;
    const Rect box = layout_.toSurface(r);
    float y = box.y + (box.h - lineHeight * float(lines.size())) / 2 + (lineHeight - px) / 2;
    const unsigned col = packColor(c);
    for (const Line& l : lines) {
        float w = font->CalcTextSizeA(px, FLT_MAX, 0, l.begin, l.end).x;
        float x = align == Align::Left ? box.x : align == Align::Right ? box.x + box.w - w : box.x + (box.w - w) / 2;
        list_->AddText(font, px, {x, y}, col, l.begin, l.end);
        y += lineHeight;
    }
}

} // namespace rt
