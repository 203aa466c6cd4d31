#pragma once
// Shapes every scene is built from: drawn primitives, solid and trigger boxes, and the small
// set pieces (a house, a tree, a person) that more than one mode puts in its streets.
// Positions are local to the parent; yaw is in degrees about +Y.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/Boxes.h"
#include "kit/SceneWriter.h"

namespace scenekit {

using Id = SceneWriter::Id;

// The fields of a Renderer drawing one primitive ("box", "sphere", "cylinder", "capsule").
Json renderer(const std::string& shape, V3 size, const std::string& material);

// A child object at `pos` drawn as one primitive.
Id shape(SceneWriter& w, Id parent, const std::string& name, const std::string& kind, V3 pos, V3 size,
         const std::string& material);
// A drawn box, turned by `yaw` (no rotation written when it is 0).
Id box(SceneWriter& w, Id parent, const std::string& name, V3 pos, V3 size, const std::string& material,
       double yaw = 0);
// Makes the object solid with a box collider of this size, optionally tagging it.
void solid(SceneWriter& w, Id id, V3 size, const std::string& tag = "");
// An invisible trigger volume centred at `pos`, its tag telling the game what it is.
Id trigger(SceneWriter& w, Id parent, const std::string& name, const std::string& tag, V3 pos, double yaw, V3 size);

// A solid house on a plot `plotWidth` wide along its street and `depth` deep, centred on
// `ground`, turned by the street's `yaw`: its walls leave 0.6 m to each neighbour, its roof
// overhangs them by 0.1 m. The walls are one box whose material draws the front (one of
// kWallMaterials: a brick terrace, plaster over shops, an office); the roof is that style's node
// of the roofs model (a hip roof, a flat roof behind a parapet, an office's plant room), or with
// `modelRoof` false a flat slab that rises no higher than houseBoxes' roof.
Id house(SceneWriter& w, Id parent, const std::string& name, V3 ground, double yaw, double plotWidth, double depth,
         double height, const std::string& wallMaterial, bool modelRoof = true);
// What a house's model roof may fill above its walls (the tallest style's, mast included).
Box houseRoofBox(V3 ground, double yaw, double plotWidth, double depth, double height);
// A tree: a 3 m trunk and a crown `crown` across, of the tree model.
Id tree(SceneWriter& w, Id parent, const std::string& name, V3 ground, double crown);
// The boxes the house and the tree of these arguments would fill, in the parent's frame (for a
// builder that keeps scenery out of a camera's shot before placing it).
std::vector<Box> houseBoxes(V3 ground, double yaw, double plotWidth, double depth, double height);
std::vector<Box> treeBoxes(V3 ground, double crown);
// A person standing at `pos`: one of the people models as "Model", an Animator whose flags walk
// and seat them, and a first child "Bag" for what they carry while they wait. The person and
// their shirt come from the seed (the bag is the bag model). Uses the palette's shirt materials.
inline constexpr int kPersonModels = 4; // assets/models/person_0 .. person_3
Id figure(SceneWriter& w, Id parent, const std::string& name, V3 pos, uint64_t seed);

} // namespace scenekit
