/*
 * Finds the cameras whose view of their subject a box would block, and reads the boxes of a
 * scene's JSON that can be put to that question. add() works out each view's target points and
 * bounds once, so blockedBy() only tests its box against stored data. placedBoxes() uses none of
 * that state: it walks the object tree, composing each child's frame onto its parent's through
 * frameOf(). A view has to be added before blockedBy() can name it.
 */
#include "kit/SightLines.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace scenekit {
namespace {

double component(V3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Points on the six faces of a box, at most `spacing` apart along each edge direction.
void facePoints(const Box& b, double spacing, std::vector<V3>& out) {
    int steps[3];
    // Rounding up keeps the gap within `spacing`: an edge of 1.1 at spacing 0.25 gives 4.4, so 5
    // steps and 6 points 0.22 apart. At least one step is kept because a flat box would otherwise
    // divide by zero below.
    for (int i = 0; i < 3; ++i) steps[i] = std::max(1, int(std::ceil(2 * component(b.half, i) / spacing)));
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int side : {-1, 1})
            for (int i = 0; i <= steps[u]; ++i)
                for (int j = 0; j <= steps[v]; ++j) {
                    double su = component(b.half, u) * (2.0 * i / steps[u] - 1);
                    double sv = component(b.half, v) * (2.0 * j / steps[v] - 1);
                    out.push_back(b.centre + b.axes[axis] * (side * component(b.half, axis)) + b.axes[u] * su +
                                  b.axes[v] * sv);
                }
    }
}

// Strict comparisons: bounds that merely touch do not meet.
bool boundsMeet(V3 alo, V3 ahi, V3 blo, V3 bhi) {
    return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y && alo.z < bhi.z && blo.z < ahi.z;
}

V3 vec3(const Json& j) { return {j.at(0).get<double>(), j.at(1).get<double>(), j.at(2).get<double>()}; }

// The full extents of a shape's bounding box from the size a component gives it.
V3 extents(const std::string& shape, V3 size, bool collider) {
    if (!collider || shape == "box") return size; // a Renderer's size is its full extent on every axis
    if (shape == "sphere") return {size.x, size.x, size.x};
    // The depth comes from size.x and size.z is ignored, so a capsule collider of {0.6, 1.8, 0}
    // fills 0.6 x 1.8 x 0.6.
    return {size.x, size.y, size.x}; // capsule, cylinder: diameter and height along Y
}

void walk(const Json& objects, const std::string& parentPath, const Frame& parent,
          const std::function<bool(const std::string&, const Json&)>& skip, std::vector<PlacedBox>& out) {
    for (const Json& o : objects) {
        std::string path = parentPath.empty() ? o.at("name").get<std::string>()
                                              : parentPath + "/" + o.at("name").get<std::string>();
        // Skipping comes before the scale check, so a skipped object or anything under it may have
        // a scale without throwing.
        if (skip && skip(path, o)) continue;
        if (o.contains("scale")) throw std::runtime_error("'" + path + "' has a scale, which sight checks do not read");
        Frame f = frameOf(o, parent);
        for (const Json& c : o.value("components", Json::array())) {
            std::string type = c.at("type");
            bool collider = type == "Collider";
            if (!(type == "Renderer" || (collider && !c.value("isTrigger", false)))) continue;
            if (c.contains("model")) continue; // its box is not in the scene: see placedBoxes
            V3 size = c.contains("size") ? vec3(c["size"]) : V3{1, 1, 1};
            const char* shift = collider ? "center" : "offset";
            V3 centre = c.contains(shift) ? vec3(c[shift]) : V3{};
            out.push_back({path, Box::in(f, centre, extents(c.value("shape", "box"), size, collider))});
        }
        if (o.contains("children")) walk(o["children"], path, f, skip, out);
    }
}

} // namespace

void SightLines::add(const CameraView& view) {
    Targets t;
    // The bounds start at the eye, not at zero, so that they enclose the sight lines as well as
    // the subject.
    t.lo = t.hi = view.eye;
    for (const Box& b : view.subject) {
        facePoints(b, kSpacing, t.points);
        V3 lo, hi;
        b.bounds(lo, hi);
        t.lo = {std::min(t.lo.x, lo.x), std::min(t.lo.y, lo.y), std::min(t.lo.z, lo.z)};
        t.hi = {std::max(t.hi.x, hi.x), std::max(t.hi.y, hi.y), std::max(t.hi.z, hi.z)};
    }
    // Both vectors grow together: blockedBy() pairs a view with its targets by index.
    views_.push_back(view);
    targets_.push_back(std::move(t));
}

std::vector<std::string> SightLines::blockedBy(const Box& box) const {
    std::vector<std::string> out;
    V3 lo, hi;
    box.bounds(lo, hi);
    for (size_t v = 0; v < views_.size(); ++v) {
        const Targets& t = targets_[v];
        // Every sight line lies within these bounds, so a box outside them needs no point tests.
        if (!boundsMeet(lo, hi, t.lo, t.hi)) continue;
        bool blocked = false;
        // Overlap is tested first: it is cheaper than the lattice, and it catches a box inside the
        // subject that no sight line reaches.
        for (const Box& s : views_[v].subject) blocked = blocked || box.overlaps(s);
        for (size_t i = 0; !blocked && i < t.points.size(); ++i) blocked = box.crosses(views_[v].eye, t.points[i]);
        if (blocked) out.push_back(views_[v].camera);
    }
    return out;
}

Frame frameOf(const Json& object, const Frame& parent) {
    V3 p = object.contains("position") ? vec3(object["position"]) : V3{};
    V3 r = object.contains("rotation") ? vec3(object["rotation"]) : V3{};
    return parent.then(Frame::at(p, r));
}

std::vector<PlacedBox> placedBoxes(const Json& objects, const std::function<bool(const std::string&, const Json&)>& skip) {
    std::vector<PlacedBox> out;
    walk(objects, "", Frame{}, skip, out);
    return out;
}

} // namespace scenekit
