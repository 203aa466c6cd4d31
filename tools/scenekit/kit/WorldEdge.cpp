/*
 * Computes a rectangle round a set of points and builds four hedge walls just outside it.
 * edgeAround() supplies the rectangle that worldEdge() takes.
 */
#include "kit/WorldEdge.h"

#include <algorithm>
#include <stdexcept>

#include "kit/Shapes.h"

namespace scenekit {

EdgeRect edgeAround(const std::vector<P2>& inside, double margin) {
    if (inside.empty()) throw std::runtime_error("a world edge round no points");
    // Starts from the first point, since starting from zeros would stretch the rectangle to the
    // origin.
    EdgeRect r{inside[0].x, inside[0].z, inside[0].x, inside[0].z};
    for (const P2& p : inside) {
        r.minX = std::min(r.minX, p.x);
        r.maxX = std::max(r.maxX, p.x);
        r.minZ = std::min(r.minZ, p.z);
        r.maxZ = std::max(r.maxZ, p.z);
    }
    r.minX -= margin;
    r.minZ -= margin;
    r.maxX += margin;
    r.maxZ += margin;
    return r;
}

SceneWriter::Id worldEdge(SceneWriter& w, SceneWriter::Id parent, const EdgeRect& r) {
    SceneWriter::Id edge = w.child(parent, "Edge");
    const double t = kEdgeThickness, h = kEdgeHeight;
    const double midX = (r.minX + r.maxX) / 2, midZ = (r.minZ + r.maxZ) / 2;
    // Only the X span includes the thickness at both ends, so the south and north walls fill the
    // corners and the other two fit between them. A 100 x 60 rectangle with 2 m hedges gives spans
    // of 104 and 60.
    const double spanX = r.maxX - r.minX + 2 * t, spanZ = r.maxZ - r.minZ;
    struct Wall {
        const char* name;
        V3 at, size;
    };
    const Wall walls[] = {
        {"EdgeSouth", {midX, h / 2, r.minZ - t / 2}, {spanX, h, t}},
        {"EdgeNorth", {midX, h / 2, r.maxZ + t / 2}, {spanX, h, t}},
        {"EdgeWest", {r.minX - t / 2, h / 2, midZ}, {t, h, spanZ}},
        {"EdgeEast", {r.maxX + t / 2, h / 2, midZ}, {t, h, spanZ}},
    };
    for (const Wall& wall : walls) solid(w, box(w, edge, wall.name, wall.at, wall.size, "Hedge"), wall.size);
    return edge;
}

} // namespace scenekit
