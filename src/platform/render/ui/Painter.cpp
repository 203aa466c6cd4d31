// Drawing the UI's shapes and text onto an ImGui draw list.
//
// Sections:
//   outlines as ImGui fills them: the corner points and the anti-aliased fringe
//   convex polygons: cutting, intersection, difference
//   a mesh of our own triangles, written into the draw list in one go
//   colours and the plain shapes
//   raisedFill: shadow, fill and sheen with each pixel blended once
//   text
#include "platform/render/ui/Painter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace rt {

namespace {

ImVec2 point(const UiLayout& l, float x, float y) { return {l.offsetX() + x * l.scale(), l.offsetY() + y * l.scale()}; }

unsigned alphaOf(ImU32 c) { return (c >> IM_COL32_A_SHIFT) & 0xFF; }

// The shadow's rectangle: one layer, offset down, soft enough at UI sizes.
Rect shadowRect(const Rect& r) { return {r.x - 1, r.y + 3, r.w + 2, r.h + 2}; }
constexpr float kShadowAlpha = 0.6f; // of the strength

// ---- Outlines as ImGui fills them -------------------------------------------------------------

using Poly = std::vector<ImVec2>;

// A filled shape as ImGui's AddRectFilled draws it: the inner polygon drawn at full colour and,
// when anti-aliased, the outer polygon its fringe fades out to (point for point). Our own
// triangles on these polygons cover the same pixels with the same colours.
struct Outline {
    Poly inner, outer;
};

Outline outlineOf(ImDrawList* list, ImVec2 a, ImVec2 b, float rounding) {
    Outline o;
    if (rounding <= 0.5f) { // square corners: two plain triangles, no fringe
        o.inner = {a, {b.x, a.y}, b, {a.x, b.y}};
        return o;
    }
    list->PathRect(a, b, rounding);
    Poly path(list->_Path.Data, list->_Path.Data + list->_Path.Size);
    list->PathClear();
    if (!(list->Flags & ImDrawListFlags_AntiAliasedFill) || path.size() < 3) {
        o.inner = std::move(path);
        return o;
    }
    // Each point moves half the fringe's width in and out along the mean of its two edges'
    // normals, lengthened so both edges move by that much (the float steps ImGui takes).
    const size_t n = path.size();
    std::vector<ImVec2> normals(n);
    for (size_t i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
        float dx = path[i1].x - path[i0].x, dy = path[i1].y - path[i0].y;
        if (float d2 = dx * dx + dy * dy; d2 > 0.0f) {
            float inv = ImRsqrt(d2);
            dx *= inv;
            dy *= inv;
        }
        normals[i0] = {dy, -dx};
    }
    const float half = list->_FringeScale * 0.5f;
    o.inner.resize(n);
    o.outer.resize(n);
    for (size_t i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
        float mx = (normals[i0].x + normals[i1].x) * 0.5f, my = (normals[i0].y + normals[i1].y) * 0.5f;
        if (float d2 = mx * mx + my * my; d2 > 0.000001f) {
            float inv = std::min(1.0f / d2, 100.0f);
            mx *= inv;
            my *= inv;
        }
        mx *= half;
        my *= half;
        o.inner[i1] = {path[i1].x - mx, path[i1].y - my};
        o.outer[i1] = {path[i1].x + mx, path[i1].y + my};
    }
    return o;
}

// ---- Convex polygons ----------------------------------------------------------------------

float side(ImVec2 a, ImVec2 b, ImVec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

float twiceArea(const Poly& p) {
    float s = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) s += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return s;
}

float orientation(const Poly& p) { return twiceArea(p) >= 0 ? 1.0f : -1.0f; }

// The part of a convex polygon on one side of the line through a and b (`inside`: where
// orient * side >= 0). The two sides of one cut get bit-identical new points, so pieces cut
// apart meet without a gap or a doubly drawn pixel.
Poly cut(const Poly& p, ImVec2 a, ImVec2 b, float orient, bool inside) {
    Poly out;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const ImVec2& c = p[i];
        const ImVec2& d = p[(i + 1) % n];
        const float fc = orient * side(a, b, c), fd = orient * side(a, b, d);
        if (inside ? fc >= 0 : fc <= 0) out.push_back(c);
        if ((fc > 0 && fd < 0) || (fc < 0 && fd > 0)) {
            const float t = fc / (fc - fd);
            out.push_back({c.x + (d.x - c.x) * t, c.y + (d.y - c.y) * t});
        }
    }
    return out;
}

bool degenerate(const Poly& p) { return p.size() < 3 || std::fabs(twiceArea(p)) < 1e-6f; }

Poly intersect(Poly a, const Poly& b) {
    const float orient = orientation(b);
    for (size_t i = 0, n = b.size(); i < n && !degenerate(a); ++i)
        if (b[i].x != b[(i + 1) % n].x || b[i].y != b[(i + 1) % n].y) a = cut(a, b[i], b[(i + 1) % n], orient, true);
    return a;
}

// `a` less the convex polygon `b`, as convex pieces: what lies outside each edge of b in turn,
// cut from what is still inside the edges before it.
std::vector<Poly> subtract(Poly a, const Poly& b) {
    std::vector<Poly> pieces;
    const float orient = orientation(b);
    for (size_t i = 0, n = b.size(); i < n && !degenerate(a); ++i) {
        const ImVec2& p = b[i];
        const ImVec2& q = b[(i + 1) % n];
        if (p.x == q.x && p.y == q.y) continue;
        if (Poly outside = cut(a, p, q, orient, false); !degenerate(outside)) pieces.push_back(std::move(outside));
        a = cut(a, p, q, orient, true);
    }
    return pieces;
}

bool contains(const Poly& b, std::initializer_list<ImVec2> points) {
    const float orient = orientation(b);
    for (size_t i = 0, n = b.size(); i < n; ++i)
        for (const ImVec2& p : points)
            if (orient * side(b[i], b[(i + 1) % n], p) < 0) return false;
    return true;
}

bool contains(const Poly& b, const Poly& points) {
    for (const ImVec2& p : points)
        if (!contains(b, {p})) return false;
    return true;
}

// ---- Our own triangles ----------------------------------------------------------------------

struct Mesh {
    ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    std::vector<ImDrawVert> vtx;
    std::vector<unsigned> idx;

    unsigned add(ImVec2 p, ImU32 c) {
        vtx.push_back({p, uv, c});
        return unsigned(vtx.size() - 1);
    }
    void fan(const Poly& p, ImU32 c) {
        if (degenerate(p)) return;
        const unsigned base = unsigned(vtx.size());
        for (const ImVec2& q : p) add(q, c);
        for (unsigned i = 2; i < p.size(); ++i) idx.insert(idx.end(), {base, base + i - 1, base + i});
    }
    void fans(const std::vector<Poly>& ps, ImU32 c) {
        for (const Poly& p : ps) fan(p, c);
    }
    // An outline's fringe, fading from c to clear; `hidden` leaves out the quads wholly inside
    // an opaque polygon drawn over them later.
    void fringe(const Outline& o, ImU32 c, const Poly* hidden = nullptr) {
        if (o.outer.empty()) return;
        const ImU32 clear = c & ~IM_COL32_A_MASK;
        const unsigned base = unsigned(vtx.size()), n = unsigned(o.inner.size());
        for (unsigned i = 0; i < n; ++i) {
            add(o.inner[i], c);
            add(o.outer[i], clear);
        }
        for (unsigned i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
            if (hidden && contains(*hidden, {o.inner[i0], o.inner[i1], o.outer[i0], o.outer[i1]})) continue;
            const unsigned in0 = base + 2 * i0, in1 = base + 2 * i1;
            idx.insert(idx.end(), {in1, in0, in0 + 1, in0 + 1, in1 + 1, in1});
        }
    }
    void emit(ImDrawList* list) const {
        if (idx.empty()) return;
        list->PrimReserve(int(idx.size()), int(vtx.size()));
        const unsigned base = list->_VtxCurrentIdx; // after the reserve, which may start a new vertex offset
        for (const ImDrawVert& v : vtx) list->PrimWriteVtx(v.pos, v.uv, v.col);
        for (unsigned i : idx) list->PrimWriteIdx(ImDrawIdx(base + i));
    }
};

// One colour that, blended once, gives what `top` blended over `bottom` gives (the backend's
// straight-alpha blending): alpha 1-(1-a)(1-b), colour (T a + B b (1-a)) over that alpha.
ImU32 over(ImU32 top, ImU32 bottom) {
    auto channel = [](ImU32 c, int shift) { return float((c >> shift) & 0xFF) / 255.0f; };
    const float at = channel(top, IM_COL32_A_SHIFT), ab = channel(bottom, IM_COL32_A_SHIFT);
    const float a = 1 - (1 - at) * (1 - ab);
    if (a <= 0) return 0;
    auto mix = [&](int shift) {
        float v = (channel(top, shift) * at + channel(bottom, shift) * ab * (1 - at)) / a;
        return unsigned(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return IM_COL32(mix(IM_COL32_R_SHIFT), mix(IM_COL32_G_SHIFT), mix(IM_COL32_B_SHIFT), unsigned(a * 255.0f + 0.5f));
}

} // namespace

// ---- Colours and the plain shapes --------------------------------------------------------------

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
    fill(shadowRect(r), {0, 0, 0, strength * kShadowAlpha}, rounding + 1);
}

// ---- raisedFill -------------------------------------------------------------------------------
//
// The layers as ImGui would draw them: the shadow S, the fill F over it, the sheen G over that,
// each an inner polygon at full colour and a fringe fading out. Drawn instead:
//  - S's fringe, less the quads an opaque F hides; S's inner polygon less F's (the part of it
//    under F's fringe stays, as that fringe is partly see-through);
//  - F's inner polygon: under a see-through F, where it lies on S's inner polygon in one
//    blended layer of both and elsewhere in F's colour (over S's fringe, drawn already);
//  - F's fringe; G's inner polygon in one layer of G over F, F's inner polygon left out there;
//    G's fringe.
// Every pixel gets the colour the three layers give it, blended once or, in the fringes, twice.
void Painter::raisedFill(const Rect& r, const Color& c, float rounding, float shadowStrength, const Sheen* sheen) {
    const ImU32 fillColor = packColor(c), shadowColor = packColor({0, 0, 0, shadowStrength * kShadowAlpha});
    const ImU32 sheenColor = sheen ? packColor(sheen->color) : 0;
    const bool shaded = alphaOf(shadowColor) > 0;
    if (alphaOf(fillColor) == 0) {
        if (shaded) shadow(r, rounding, shadowStrength);
        if (sheen) fill(sheen->rect, sheen->color, sheen->rounding);
        return;
    }
    auto outline = [&](const Rect& q, float round) {
        return outlineOf(list_, point(layout_, q.x, q.y), point(layout_, q.x + q.w, q.y + q.h), round * scale());
    };
    const bool opaque = alphaOf(fillColor) == 255;
    const Outline top = outline(r, rounding);
    Outline gloss;
    bool glossed = false; // the sheen folded into the fill
    if (alphaOf(sheenColor) > 0) {
        gloss = outline(sheen->rect, sheen->rounding);
        // A sheen reaching into the fill's fringe, or over a see-through fill on a shadow (three
        // layers in one), is drawn on its own.
        glossed = (opaque || !shaded) && contains(top.inner, gloss.inner) && contains(top.inner, gloss.outer);
    }

    Mesh m;
    bool fillDrawn = false;
    if (shaded) {
        const Outline under = outline(shadowRect(r), rounding + 1);
        m.fringe(under, shadowColor, opaque ? &top.inner : nullptr);
        m.fans(subtract(under.inner, top.inner), shadowColor);
        if (!opaque) {
            m.fan(intersect(top.inner, under.inner), over(fillColor, shadowColor));
            m.fans(subtract(top.inner, under.inner), fillColor);
            fillDrawn = true;
        }
    }
    if (!fillDrawn) {
        if (glossed) m.fans(subtract(top.inner, gloss.inner), fillColor);
        else m.fan(top.inner, fillColor);
    }
    m.fringe(top, fillColor);
    if (glossed) {
        m.fan(gloss.inner, over(sheenColor, fillColor));
        m.fringe(gloss, sheenColor);
    }
    m.emit(list_);
    if (alphaOf(sheenColor) > 0 && !glossed) fill(sheen->rect, sheen->color, sheen->rounding);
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

// ---- Text -------------------------------------------------------------------------------------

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
