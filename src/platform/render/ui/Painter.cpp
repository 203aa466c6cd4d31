// Drawing the UI's shapes and text onto an ImGui draw list.
//
// Sections:
//   outlines as ImGui fills them: the corner points and the anti-aliased fringe
//   convex polygons: cutting, intersection, difference
//   a mesh of our own triangles, written into the draw list in one go
//   colours and the plain shapes
//   raisedFill: shadow, fill and patches with each pixel blended once
//   text
#include "platform/render/ui/Painter.h"

#include <imgui.h>
#include <imgui_internal.h> // ImRsqrt and IM_PI, to build ImGui's own outlines

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/render/ui/TextFit.h"

namespace rt {

namespace {

ImVec2 point(const UiLayout& l, float x, float y) { return {l.offsetX() + x * l.scale(), l.offsetY() + y * l.scale()}; }

unsigned alphaOf(ImU32 c) { return (c >> IM_COL32_A_SHIFT) & 0xFF; }

// The shadow's rectangle: one layer, offset down, soft enough at UI sizes.
Rect shadowRect(const Rect& r) { return {r.x - 1, r.y + 3, r.w + 2, r.h + 2}; }
constexpr float kShadowAlpha = 0.6f; // of the strength

// ---- Outlines as ImGui fills them -------------------------------------------------------------

using Poly = std::vector<ImVec2>;

// A filled shape as ImGui's AddRectFilled or AddCircleFilled draws it: the inner polygon at
// full colour and, when anti-aliased, the outer polygon its fringe fades out to (point for
// point). Our own triangles on these polygons cover the same pixels with the same colours.
struct Outline {
    Poly inner, outer;
};

// ImGui's fringe round a path it fills: each point moves half the fringe's width in and out
// along the mean of its two edges' normals, lengthened so both edges move by that much (the
// float steps ImGui takes).
Outline fringed(const ImDrawList* list, Poly path) {
    Outline o;
    if (!(list->Flags & ImDrawListFlags_AntiAliasedFill) || path.size() < 3) {
        o.inner = std::move(path);
        return o;
    }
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

// The path ImGui builds, taken from the draw list before it is filled.
Poly takePath(ImDrawList* list) {
    Poly path(list->_Path.Data, list->_Path.Data + list->_Path.Size);
    list->PathClear();
    return path;
}

// AddRectFilled's shape.
Outline rectOutline(ImDrawList* list, ImVec2 a, ImVec2 b, float rounding) {
    if (rounding <= 0.5f) return {{a, {b.x, a.y}, b, {a.x, b.y}}, {}}; // square corners: two plain triangles
    list->PathRect(a, b, rounding);
    return fringed(list, takePath(list));
}

// AddCircleFilled's shape with Painter::circle's segment count.
constexpr int kCircleSegments = 48;
Outline discOutline(ImDrawList* list, ImVec2 centre, float radius) {
    const float aMax = (IM_PI * 2.0f) * (float(kCircleSegments) - 1.0f) / float(kCircleSegments);
    list->PathArcTo(centre, radius, 0.0f, aMax, kCircleSegments - 1);
    return fringed(list, takePath(list));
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

// The part of a convex polygon between two upright lines (either may be left open).
Poly slab(const Poly& p, float left, float right) {
    Poly out = p;
    if (left > -FLT_MAX) out = cut(out, {left, 0}, {left, 1}, -1, true);
    if (right < FLT_MAX && !degenerate(out)) out = cut(out, {right, 0}, {right, 1}, 1, true);
    return out;
}

// Points a cut put within a hair of where they belong, put back there exactly, so that pieces
// meeting there share their corners bit for bit.
void snap(Poly& p, std::initializer_list<ImVec2> corners, float left, float right) {
    for (ImVec2& q : p) {
        if (std::fabs(q.x - left) < 1e-3f) q.x = left;
        if (std::fabs(q.x - right) < 1e-3f) q.x = right;
        for (const ImVec2& c : corners)
            if (std::fabs(q.x - c.x) < 1e-3f && std::fabs(q.y - c.y) < 1e-3f) q = c;
    }
}

// `a` less convex holes wholly inside it that stand side by side (their x ranges apart), as
// convex pieces: upright strips between the holes, and above and below each hole one piece per
// edge of it, cut off by upright lines through the edge's ends. Each piece meets the holes on
// their own edges, point for point, and its neighbours on upright lines, so that no pixel is
// left out or drawn twice where they meet (an edge split by another's corner would bend a
// little once the rasteriser rounds the corner to its grid).
std::vector<Poly> pierce(const Poly& a, std::vector<Poly> holes) {
    std::vector<Poly> pieces;
    auto minX = [](const Poly& h) { return std::min_element(h.begin(), h.end(), [](ImVec2 p, ImVec2 q) { return p.x < q.x; })->x; };
    auto maxX = [](const Poly& h) { return std::max_element(h.begin(), h.end(), [](ImVec2 p, ImVec2 q) { return p.x < q.x; })->x; };
    std::sort(holes.begin(), holes.end(), [&](const Poly& p, const Poly& q) { return minX(p) < minX(q); });
    auto keep = [&](Poly p) {
        if (!degenerate(p)) pieces.push_back(std::move(p));
    };
    float left = -FLT_MAX;
    for (const Poly& h : holes) {
        const float hl = minX(h), hr = maxX(h);
        Poly strip = slab(a, left, hl);
        snap(strip, {}, left, hl);
        keep(std::move(strip));
        left = hr;
        // Each edge of the hole not upright cuts off what lies above or below it in its slab.
        const float orient = orientation(h);
        for (size_t i = 0, n = h.size(); i < n; ++i) {
            const ImVec2 p = h[i], q = h[(i + 1) % n];
            if (p.x == q.x) continue;
            const float l = std::min(p.x, q.x), r = std::max(p.x, q.x);
            Poly piece = slab(a, l, r);
            if (degenerate(piece)) continue;
            piece = cut(piece, p, q, orient, false); // the side away from the hole
            snap(piece, {p, q}, l, r);
            keep(std::move(piece));
        }
    }
    Poly strip = slab(a, left, FLT_MAX);
    snap(strip, {}, left, FLT_MAX);
    keep(std::move(strip));
    return pieces;
}

// Whether two polygons' x ranges are apart.
bool apart(const Poly& p, const Poly& q) {
    auto range = [](const Poly& h) {
        auto [lo, hi] = std::minmax_element(h.begin(), h.end(), [](ImVec2 a, ImVec2 b) { return a.x < b.x; });
        return std::pair<float, float>{lo->x, hi->x};
    };
    auto [pl, pr] = range(p);
    auto [ql, qr] = range(q);
    return pr <= ql || qr <= pl;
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

void Painter::image(unsigned texture, const Rect& r, const Color& tint, float rounding) {
    ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));
    list_->AddImageRounded(id, point(layout_, r.x, r.y), point(layout_, r.x + r.w, r.y + r.h), {0, 0}, {1, 1}, packColor(tint),
                           rounding * scale());
}

void Painter::circle(float cx, float cy, float radius, const Color& c, bool filled, float thickness) {
    if (filled) list_->AddCircleFilled(point(layout_, cx, cy), radius * scale(), packColor(c), kCircleSegments);
    else list_->AddCircle(point(layout_, cx, cy), radius * scale(), packColor(c), kCircleSegments, std::max(1.0f, thickness * scale()));
}

void Painter::line(float x0, float y0, float x1, float y1, const Color& c, float thickness) {
    list_->AddLine(point(layout_, x0, y0), point(layout_, x1, y1), packColor(c), std::max(1.0f, thickness * scale()));
}

// ---- raisedFill -------------------------------------------------------------------------------
//
// The layers as ImGui would draw them: the shadow S, the fill F over it, patches P over that,
// each an inner polygon at full colour and a fringe fading out. Drawn instead:
//  - S's fringe, less the quads an opaque F hides; S's inner polygon less F's (the part of it
//    under F's fringe stays, as that fringe is partly see-through);
//  - under a see-through F, F's inner polygon off S's inner polygon in F's colour (over S's
//    fringe, drawn already); the rest of F's inner polygon, the base, has one colour beneath
//    it all: F's own, or S and F in one blended layer;
//  - the base less the patches' inner polygons, F's fringe, then each patch's inner polygon
//    in one layer of it over the base, and its fringe.
// Every pixel gets the colour the layers give it, blended once or, in the fringes, twice.
void Painter::raisedFill(const Rect& r, const Color& c, float rounding, float shadowStrength, const std::vector<Patch>& patches) {
    const ImU32 fillColor = packColor(c), shadowColor = packColor({0, 0, 0, shadowStrength * kShadowAlpha});
    const bool shaded = alphaOf(shadowColor) > 0;
    auto drawPatch = [&](const Patch& q) {
        if (q.disc) circle(q.rect.x + q.rect.w / 2, q.rect.y + q.rect.h / 2, q.rect.w / 2, q.color);
        else fill(q.rect, q.color, q.rounding);
    };
    if (alphaOf(fillColor) == 0) {
        if (shaded) shadow(r, rounding, shadowStrength);
        for (const Patch& q : patches) drawPatch(q);
        return;
    }
    auto outline = [&](const Rect& q, float round) {
        return rectOutline(list_, point(layout_, q.x, q.y), point(layout_, q.x + q.w, q.y + q.h), round * scale());
    };
    const bool opaque = alphaOf(fillColor) == 255;
    const Outline top = outline(r, rounding);

    Mesh m;
    Poly base = top.inner;
    ImU32 baseColor = fillColor;
    if (shaded) {
        const Outline under = outline(shadowRect(r), rounding + 1);
        m.fringe(under, shadowColor, opaque ? &top.inner : nullptr);
        m.fans(subtract(under.inner, top.inner), shadowColor);
        if (!opaque) {
            m.fans(subtract(top.inner, under.inner), fillColor);
            base = intersect(top.inner, under.inner);
            baseColor = over(fillColor, shadowColor);
        }
    }
    // The patches fold in, in turn, while each lies wholly on the base, beside the ones before;
    // from the first that does not, they are drawn on their own after.
    struct Folded {
        Outline shape;
        ImU32 color;
    };
    std::vector<Folded> folded;
    auto rest = patches.begin();
    for (; rest != patches.end(); ++rest) {
        const ImU32 color = packColor(rest->color);
        if (alphaOf(color) == 0) continue; // draws nothing either way
        Outline shape = rest->disc ? discOutline(list_, point(layout_, rest->rect.x + rest->rect.w / 2, rest->rect.y + rest->rect.h / 2),
                                                 rest->rect.w / 2 * scale())
                                   : outline(rest->rect, rest->rounding);
        const Poly& extent = shape.outer.empty() ? shape.inner : shape.outer;
        bool fits = contains(base, extent);
        for (const Folded& f : folded) fits = fits && apart(extent, f.shape.outer.empty() ? f.shape.inner : f.shape.outer);
        if (!fits) break;
        folded.push_back({std::move(shape), color});
    }
    std::vector<Poly> holes;
    for (const Folded& f : folded) holes.push_back(f.shape.inner);
    std::vector<Poly> pieces = holes.empty() ? std::vector<Poly>{base} : pierce(base, holes);
    m.fans(pieces, baseColor);
    m.fringe(top, fillColor);
    for (const Folded& f : folded) {
        m.fan(f.shape.inner, over(f.color, baseColor));
        m.fringe(f.shape, f.color);
    }
    m.emit(list_);
    for (; rest != patches.end(); ++rest) drawPatch(*rest);
}

// ---- Text -------------------------------------------------------------------------------------

float Painter::textWidth(const std::string& s, float size, bool bold) const {
    ImFont* font = bold ? bold_ : regular_;
    if (!font || s.empty()) return 0;
    return font->CalcTextSizeA(size, FLT_MAX, 0, s.c_str(), s.c_str() + s.size()).x;
}

void Painter::text(const Rect& r, const std::string& s, float size, const Color& c, Align align, bool bold) {
    ImFont* font = bold ? bold_ : regular_;
    size = std::max(size, minText_);
    if (!font || s.empty() || size <= 0 || c.a <= 0) return;
    const float px = size * scale();
    // Broken into lines at newlines and where a word would pass the rectangle's right edge.
    const std::vector<TextFit::Line> lines = TextFit(regular_, bold_).lines(s, px, r.w * scale(), bold);
    const float lineHeight = px * TextFit::kLineHeight;
    const Rect box = layout_.toSurface(r);
    float y = box.y + (box.h - lineHeight * float(lines.size())) / 2 + (lineHeight - px) / 2;
    const unsigned col = packColor(c);
    for (const TextFit::Line& l : lines) {
        const float w = l.width;
        float x = align == Align::Left ? box.x : align == Align::Right ? box.x + box.w - w : box.x + (box.w - w) / 2;
        list_->AddText(font, px, {x, y}, col, l.begin, l.end);
        y += lineHeight;
    }
}

} // namespace rt
