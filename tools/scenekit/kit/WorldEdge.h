#pragma once
// The edge of a level's world: a hedge round the ground the level is played on, so a bus that
// leaves the road (straight on at a corner, off a course) meets a wall it can see instead of
// endless grass. It stands well clear of everything the level drives along, so no driving line
// comes near it.
#include <vector>

#include "kit/P2.h"
#include "kit/SceneWriter.h"

namespace scenekit {

inline constexpr double kEdgeHeight = 2.6;    // taller than a bus's wheels and bumper, lower than its roof
inline constexpr double kEdgeThickness = 2.0;

// The rectangle (along the world axes) round `inside` grown by `margin` metres on each side.
struct EdgeRect {
    double minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};
EdgeRect edgeAround(const std::vector<P2>& inside, double margin);

// Four solid hedges "EdgeSouth", "EdgeNorth", "EdgeWest", "EdgeEast" under a child "Edge" of
// `parent`, their inner faces on the rectangle; the hedges meet at the corners. The scene must
// use the palette's "Hedge".
SceneWriter::Id worldEdge(SceneWriter& w, SceneWriter::Id parent, const EdgeRect& r);

} // namespace scenekit
