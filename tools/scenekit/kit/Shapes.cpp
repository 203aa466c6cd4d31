#include "kit/Shapes.h"

#include <stdexcept>

#include "kit/Materials.h"
#include "kit/ModelPieces.h"
#include "kit/SeededRandom.h"

namespace scenekit {

Json renderer(const std::string& shape, V3 size, const std::string& material) {
    return {{"shape", shape}, {"size", vec(size)}, {"materials", Json::array({material})}};
}

Id shape(SceneWriter& w, Id parent, const std::string& name, const std::string& kind, V3 pos, V3 size,
         const std::string& material) {
    Id id = w.child(parent, name);
    w.position(id, pos);
    w.add(id, "Renderer", renderer(kind, size, material));
    return id;
}

Id box(SceneWriter& w, Id parent, const std::string& name, V3 pos, V3 size, const std::string& material, double yaw) {
    Id id = shape(w, parent, name, "box", pos, size, material);
    if (yaw != 0) w.rotation(id, {0, yaw, 0});
    return id;
}

void solid(SceneWriter& w, Id id, V3 size, const std::string& tag) {
    w.add(id, "Collider", {{"shape", "box"}, {"size", vec(size)}});
    // An empty tag leaves a tag set earlier in place.
    if (!tag.empty()) w.tag(id, tag);
}

Id trigger(SceneWriter& w, Id parent, const std::string& name, const std::string& tag, V3 pos, double yaw, V3 size) {
    Id id = w.child(parent, name);
    // Unlike box, this writes the rotation even when yaw is 0.
    w.tag(id, tag).position(id, pos).rotation(id, {0, yaw, 0});
    w.add(id, "Collider", {{"shape", "box"}, {"size", vec(size)}, {"isTrigger", true}});
    return id;
}

namespace {

constexpr double kWallGap = 1.2;      // of the plot's width left free: 0.6 m to each neighbour
constexpr double kRoofDepth = 0.6;
constexpr double kRoofOverhang = 0.1; // each side
constexpr double kTrunkHeight = 3, kTrunkWidth = 0.35;
constexpr double kCrownLift = 0.7;    // crown centre above the trunk's top, per metre across
constexpr double kModelCrown = 3;     // metres across the tree model's crown

// A house turned by the street's yaw has the street along its Z axis and its depth along X.
V3 wallsOf(double plotWidth, double depth, double height) { return {depth, height, plotWidth - kWallGap}; }

// A plot 10 wide and 8 deep gets walls 8 by 8.8 and a roof 8.2 by 9.
V3 roofOf(double plotWidth, double depth) {
    return {depth + 2 * kRoofOverhang, kRoofDepth, plotWidth - kWallGap + 2 * kRoofOverhang};
}

V3 crownOf(double crown) { return {crown, crown * 1.1, crown}; }

// The roofs model's nodes are made over 12.2 x 12.2 m (the roof box of a 12 x 12 house) and
// rise at most this high over the walls' top (the office's mast).
constexpr double kModelRoof = 12.2, kModelRoofRise = 6.8;

// Each wall material's style: its front is the material's pattern, its roof a node of the roofs
// model.
struct HouseStyle {
    const char* walls;
    const char* roof;
};
constexpr HouseStyle kHouseStyles[] = {
    {"HouseRed", "Hipped"}, {"HouseCream", "Hipped"}, {"HousePlaster", "Flat"}, {"HouseBlue", "Flat"}, {"HouseGrey", "Plant"},
};

const char* roofFor(const std::string& wallMaterial) {
    for (const HouseStyle& s : kHouseStyles)
        if (wallMaterial == s.walls) return s.roof;
    throw std::runtime_error("no house style has the walls '" + wallMaterial + "'");
}

} // namespace

Id house(SceneWriter& w, Id parent, const std::string& name, V3 ground, double yaw, double plotWidth, double depth,
         double height, const std::string& wallMaterial, bool modelRoof) {
    V3 walls = wallsOf(plotWidth, depth, height);
    const char* style = roofFor(wallMaterial);
    Id id = box(w, parent, name, {ground.x, ground.y + height / 2, ground.z}, walls, wallMaterial, yaw);
    solid(w, id, walls);
    V3 roof = roofOf(plotWidth, depth);
    if (!modelRoof) {
        shape(w, id, "Roof", "box", {0, height / 2 + kRoofDepth / 2, 0}, roof, "Roof");
        return id;
    }
    // The style's roof scaled to the roof box across, its height as made. It throws no shadow:
    // the walls' box throws the house's, and the roof's few metres more are not worth a caster
    // for each of its parts.
    Id top = w.child(id, "Roof");
    w.position(top, {0, height / 2 + kRoofDepth / 2, 0});
    Json r = modelRenderer("roofs", style);
    r["size"] = vec({round3(roof.x / kModelRoof), 1, round3(roof.z / kModelRoof)});
    r["castShadows"] = false;
    w.add(top, "Renderer", r);
    return id;
}

Box houseRoofBox(V3 ground, double yaw, double plotWidth, double depth, double height) {
    // The hip's eaves reach 0.3 m beyond the roof box as made (12.8 m over 12.2).
    V3 roof = roofOf(plotWidth, depth) * (12.8 / kModelRoof);
    return Box::in(Frame::at({ground.x, ground.y + height / 2, ground.z}, {0, yaw, 0}),
                   {0, height / 2 + kModelRoofRise / 2, 0}, {roof.x, kModelRoofRise, roof.z});
}

Id tree(SceneWriter& w, Id parent, const std::string& name, V3 ground, double crown) {
    Id id = w.child(parent, name);
    w.position(id, ground);
    // The model's crown is made 3 m across (crownOf(3)): scaled to this one's.
    modelPiece(w, id, "Trunk", {}, "tree", "Trunk");
    Id top = w.child(id, "Crown");
    w.position(top, {0, kTrunkHeight + crown * kCrownLift, 0});
    Json r = modelRenderer("tree", "Crown");
    double s = round3(crown / kModelCrown);
    r["size"] = vec({s, s, s});
    w.add(top, "Renderer", r);
    return id;
}

// Repeats the placement done in house, walls first and then roof. The sizes are shared but the
// offsets are not, so a change to one function's offsets must be made in the other.
std::vector<Box> houseBoxes(V3 ground, double yaw, double plotWidth, double depth, double height) {
    Frame f = Frame::at({ground.x, ground.y + height / 2, ground.z}, {0, yaw, 0});
    return {Box::in(f, {}, wallsOf(plotWidth, depth, height)),
            Box::in(f, {0, height / 2 + kRoofDepth / 2, 0}, roofOf(plotWidth, depth))};
}

// Matches the offsets in tree, and must change with them.
std::vector<Box> treeBoxes(V3 ground, double crown) {
    return {Box::upright(ground + V3{0, kTrunkHeight / 2, 0}, {kTrunkWidth, kTrunkHeight, kTrunkWidth}),
            Box::upright(ground + V3{0, kTrunkHeight + crown * kCrownLift, 0}, crownOf(crown))};
}

Id figure(SceneWriter& w, Id parent, const std::string& name, V3 pos, uint64_t seed) {
    SeededRandom d(seed);
    Id p = w.child(parent, name);
    w.position(p, pos);
    // The model's clips walk and sit (the renderer plays them from the flags); sitting also
    // lowers the person onto the seat.
    w.add(p, "Animator",
          {{"model", w.path(p) + "/Model"},
           {"poses", Json::array({Json{{"flag", "Sitting"}, {"position", vec({0, -0.35, 0})}}})}});
    // The game hides the first child when the person starts to walk.
    modelPiece(w, p, "Bag", {0.35, 0.2, 0}, "bag", "Bag");
    std::string shirt = kShirtMaterials[d.pick(int(kShirtMaterials.size()))];
    std::string person = "person_" + std::to_string(d.pick(kPersonModels));
    modelPiece(w, p, "Model", {}, person, "", Json::array({shirt}));
    return p;
}

} // namespace scenekit
