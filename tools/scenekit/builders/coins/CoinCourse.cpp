// One level of the coin course, laid along its road.
//
//   level          the order of a level's parts
//   road           boxes along the centre line (the ground under them carries the bus)
//   zones          trigger volumes across the road: checkpoints, "Go", "Pick", "Drop", "Speed"
//   coins          lines of spinning coins on the centre line
//   rollers        a ramp beside the road with the balls the "Go" trigger lets roll across it
//   hazards        the failure zones beside the road: water, a gap, a drop
//   finish         the arch, its trigger and the level's fireworks
//   driving line   what the headless autopilot follows
#include <cmath>
#include <string>

#include "CoinSceneBuilder.h"
#include "kit/BusRig.h"
#include "kit/DrivingLine.h"
#include "kit/KitMath.h"
#include "kit/ModelPieces.h"
#include "kit/SeededRandom.h"
#include "kit/Shapes.h"
#include "kit/WorldEdge.h"

namespace scenekit::coins {

namespace {
constexpr double kPieceLength = 6;   // road pieces on arcs
constexpr double kZoneDepth = 3;     // trigger volumes across the road, along it
constexpr double kZoneHeight = 5;
constexpr double kVerge = 1.5;       // grass between the road's edge and a failure zone
constexpr double kHazardWidth = 12;
constexpr double kCoinSpacingMin = 3;
constexpr double kRollerRadius = 1.4;
constexpr double kRollerMass = 2500;
constexpr double kRampTilt = 12;     // degrees
constexpr double kRampWidth = 16, kRampLength = 30, kRampOut = 15; // ramp centre from the road's centre
constexpr double kLineStep = 4;      // metres between driving-line points
constexpr double kRunOut = 2;        // the line ends this short of the road's end
constexpr double kEdgeMargin = 60;   // the hedge round the course from its road

V3 yawRot(double yaw) { return {0, yaw, 0}; }
} // namespace

void CoinSceneBuilder::level(size_t n) {
    const LevelSpec& plan = spec_.levels[n];
    CoursePath path(plan.path);
    LevelRefs refs;
    Id level = refs.level = w_.root("Level" + std::to_string(n));
    w_.inactive(level);

    road(level, path);
    Id start = w_.child(level, "StartPoint");
    Pose p0 = path.at(4);
    w_.tag(start, "StartingPoint").position(start, p0.point(0, kBusFloor + 0.05)).rotation(start, yawRot(p0.yaw));

    for (size_t i = 0; i < plan.checkpoints.size(); ++i)
        checkpoint(level, "CheckPoint" + std::to_string(i), path.at(plan.checkpoints[i]));
    Id coins = w_.child(level, "Coins");
    int coinIndex = 0;
    for (const CoinLine& line : plan.coins) coinLine(coins, path, line, coinIndex);

    zone(level, "Go", "Go", path.at(plan.go), {kRoadWidth, kZoneHeight, kZoneDepth});
    rollers(level, path, plan, refs);
    Id pick = zone(level, "Pick", "Pick", path.at(plan.pick), {kRoadWidth, kZoneHeight, kZoneDepth});
    box(w_, pick, "Marking", {0, -kZoneHeight / 2 + 0.03, 0}, {kRoadWidth, 0.04, kZoneDepth}, "SlowZone");
    Id drop = zone(level, "Drop", "Drop", path.at(plan.drop), {kRoadWidth, kZoneHeight, kZoneDepth});
    box(w_, drop, "Marking", {0, -kZoneHeight / 2 + 0.03, 0}, {kRoadWidth, 0.04, 1}, "SlowZone");
    Id speed = zone(level, "Speed", "Speed", path.at(plan.speed), {kRoadWidth, kZoneHeight, kZoneDepth});
    box(w_, speed, "Marking", {0, -kZoneHeight / 2 + 0.03, 0}, {kRoadWidth - 2, 0.04, 8}, "Boost");

    for (size_t k = 0; k < plan.hazards.size(); ++k) hazard(level, path, plan.hazards[k], k);
    finish(level, path, plan, n, refs);
    drivingLine(level, path, plan);
    // The course's edge: a hedge round the road, its ramps, hazards and fireworks.
    std::vector<P2> course;
    for (double s = 0; s < path.length(); s += 10) course.push_back(path.at(s).at);
    course.push_back(path.at(path.length()).at);
    worldEdge(w_, level, edgeAround(course, kEdgeMargin));
    levels_.push_back(refs);
}

// ---- road ---------------------------------------------------------------------------------------

void CoinSceneBuilder::road(Id parent, const CoursePath& path) {
    Id road = w_.child(parent, "Road");
    int pieces = int(std::ceil(path.length() / kPieceLength));
    for (int i = 0; i < pieces; ++i) {
        double s0 = i * kPieceLength, s1 = std::min(path.length(), s0 + kPieceLength);
        Pose mid = path.at((s0 + s1) / 2);
        // A little longer than its stretch, so pieces on an arc leave no gaps at the joints.
        Id piece = box(w_, road, "Piece" + std::to_string(i), mid.point(0, 0.02), {kRoadWidth, 0.04, s1 - s0 + 0.6}, "Road",
                       mid.yaw);
        (void)piece;
    }
}

// ---- zones --------------------------------------------------------------------------------------

CoinSceneBuilder::Id CoinSceneBuilder::zone(Id parent, const std::string& name, const std::string& tag,
                                             const Pose& pose, V3 size) {
    return trigger(w_, parent, name, tag, pose.point(0, size.y / 2), pose.yaw, size);
}

// A checkpoint stands at the height of a bus at rest, facing along the road, so a continue
// puts the bus on its wheels there; its volume reaches down to the road.
void CoinSceneBuilder::checkpoint(Id parent, const std::string& name, const Pose& pose) {
    Id cp = w_.child(parent, name);
    w_.tag(cp, "CheckPoint").position(cp, pose.point(0, kBusFloor + 0.05)).rotation(cp, yawRot(pose.yaw));
    w_.add(cp, "Collider", {{"shape", "box"},
                            {"size", vec({kRoadWidth + 2, kZoneHeight, kZoneDepth})},
                            {"center", vec({0, kZoneHeight / 2 - kBusFloor, 0})},
                            {"isTrigger", true}});
    Id arch = w_.child(cp, "Marker");
    double y0 = -kBusFloor;
    modelBox(w_, arch, "PostLeft", {-kRoadWidth / 2 - 0.6, y0 + 2.5, 0}, {0.4, 5, 0.4}, "arch", "PostLeft");
    modelBox(w_, arch, "PostRight", {kRoadWidth / 2 + 0.6, y0 + 2.5, 0}, {0.4, 5, 0.4}, "arch", "PostRight");
    modelBox(w_, arch, "Banner", {0, y0 + 5.2, 0}, {kRoadWidth + 1.6, 0.8, 0.2}, "arch", "Banner",
             Json::array({"Checkpoint"}));
    // The guidance's mark, passed once the game hides the arch.
    w_.add(cp, "Waymark", {{"label", "Checkpoint"}, {"passedWith", w_.path(arch)}});
}

// ---- coins --------------------------------------------------------------------------------------

void CoinSceneBuilder::coinLine(Id parent, const CoursePath& path, const CoinLine& line, int& index) {
    if (line.gap < kCoinSpacingMin) throw std::runtime_error("coins closer than 3 m would be collected as one");
    for (int i = 0; i < line.count; ++i) {
        Pose p = path.at(line.at + i * line.gap);
        Id coin = w_.child(parent, "Coin" + std::to_string(index++));
        w_.tag(coin, "Coin").position(coin, p.point(0, 1.3)).rotation(coin, yawRot(p.yaw));
        // Wide enough for a bus a metre off the line.
        w_.add(coin, "Collider", {{"shape", "box"}, {"size", vec({4.5, 2.6, 1.5})}, {"isTrigger", true}});
        Id model = w_.child(coin, "Model");
        Json r = modelRenderer("coin", "Coin");
        r["castShadows"] = false;
        w_.add(model, "Renderer", r);
        w_.add(model, "CoinSpin", {{"degreesPerSecond", 180}});
    }
}

// ---- rollers ------------------------------------------------------------------------------------

// The ramp slopes down to the road; the balls wait, held, near its top edge.
void CoinSceneBuilder::rollers(Id parent, const CoursePath& path, const LevelSpec& plan, LevelRefs& refs) {
    Id group = w_.child(parent, "Rollers");
    int side = plan.rollerSide;
    double mid = plan.go + plan.rollerAhead + kRampLength / 2;
    Pose p = path.at(mid);
    Id ramp = w_.child(group, "Ramp");
    double tilt = side * kRampTilt;
    double rampY = 1.6;
    w_.position(ramp, p.point(side * kRampOut, rampY)).rotation(ramp, {0, p.yaw, tilt});
    w_.add(ramp, "Renderer", renderer("box", {kRampWidth, 0.6, kRampLength}, "Concrete"));
    solid(w_, ramp, {kRampWidth, 0.6, kRampLength});
    double slope = std::tan(kRampTilt * kPi / 180);
    for (int k = 0; k < plan.rollers; ++k) {
        double along = plan.go + plan.rollerAhead + 4 + k * (kRampLength - 8) / std::max(1, plan.rollers - 1);
        Pose q = path.at(along);
        double out = kRampOut + 4; // four metres up the ramp from its centre
        double y = rampY + 0.3 / std::cos(kRampTilt * kPi / 180) + 4 * slope + kRollerRadius + 0.05;
        Id roller = w_.child(group, "Roller" + std::to_string(k));
        w_.position(roller, q.point(side * out, y));
        w_.add(roller, "RigidBody", {{"mass", kRollerMass}, {"isKinematic", true}, {"angularDrag", 0.3}});
        w_.add(roller, "Collider", {{"shape", "sphere"}, {"size", vec({2 * kRollerRadius, 0, 0})}, {"friction", 0.9}});
        w_.add(roller, "Renderer", modelRenderer("roller", "Roller"));
        refs.rollers.push_back(roller);
    }
}

// ---- hazards ------------------------------------------------------------------------------------

void CoinSceneBuilder::hazard(Id parent, const CoursePath& path, const Hazard& h, size_t k) {
    Pose p = path.at(h.at + h.length / 2);
    double lateral = h.side * (kRoadWidth / 2 + kVerge + kHazardWidth / 2);
    Id id = w_.child(parent, "Hazard" + std::to_string(k));
    w_.tag(id, "CLOSE").position(id, p.point(lateral, 0)).rotation(id, yawRot(p.yaw));
    w_.add(id, "Collider", {{"shape", "box"},
                            {"size", vec({kHazardWidth, 4, h.length})},
                            {"center", vec({0, 2, 0})},
                            {"isTrigger", true}});
    w_.add(id, "FailZone", {{"kind", h.kind}}); // the failed panel names the fall
    if (h.kind == "water") {
        modelBox(w_, id, "Water", {0, 0.03, 0}, {kHazardWidth, 1, h.length}, "water", "Water"); // made 0.05 thick
    } else if (h.kind == "gap") {
        // A trench between two concrete lips.
        box(w_, id, "Trench", {0, 0.03, 0}, {kHazardWidth - 2, 0.05, h.length}, "Pit");
        box(w_, id, "LipNear", {-h.side * (kHazardWidth / 2 - 0.5), 0.2, 0}, {1, 0.4, h.length}, "Concrete");
        box(w_, id, "LipFar", {h.side * (kHazardWidth / 2 - 0.5), 0.2, 0}, {1, 0.4, h.length}, "Concrete");
    } else if (h.kind == "drop") {
        // The edge of a cliff: a dark void behind striped warning boards.
        box(w_, id, "Void", {0, 0.03, 0}, {kHazardWidth, 0.05, h.length}, "Pit");
        box(w_, id, "Edge", {-h.side * (kHazardWidth / 2 - 0.2), 0.15, 0}, {0.4, 0.3, h.length}, "Warning");
    } else {
        throw std::runtime_error("hazard kind '" + h.kind + "' is none of water, gap, drop");
    }
}

// ---- finish -------------------------------------------------------------------------------------

void CoinSceneBuilder::finish(Id parent, const CoursePath& path, const LevelSpec& plan, size_t n, LevelRefs& refs) {
    Pose p = path.at(plan.finish);
    Id fin = zone(parent, "Finish", "Finish", p, {kRoadWidth, kZoneHeight, kZoneDepth});
    w_.add(fin, "Waymark", {{"label", "Finish"}});
    double y0 = -kZoneHeight / 2;
    modelBox(w_, fin, "PostLeft", {-kRoadWidth / 2 - 0.6, y0 + 3, 0}, {0.5, 6, 0.5}, "arch", "PostLeft");
    modelBox(w_, fin, "PostRight", {kRoadWidth / 2 + 0.6, y0 + 3, 0}, {0.5, 6, 0.5}, "arch", "PostRight");
    modelBox(w_, fin, "Banner", {0, y0 + 6.2, 0}, {kRoadWidth + 1.8, 1.2, 0.2}, "arch", "Banner",
             Json::array({"FinishLine"}));
    box(w_, fin, "Line", {0, y0 + 0.05, 0}, {kRoadWidth, 0.04, 1.2}, "FinishLine");

    // The fireworks above the arch and the road before it, where the slow-motion camera, riding
    // ahead of the bus and looking back, sees them; each burst its own place and size.
    Pose q = path.at(plan.finish - 20);
    Id fw = refs.fireworks = w_.child(parent, "Fireworks");
    w_.inactive(fw).position(fw, q.point(0, 0)).rotation(fw, yawRot(q.yaw));
    SeededRandom rnd(1000 + n);
    for (int k = 0; k < plan.bursts; ++k) {
        Id burst = w_.child(fw, "Burst" + std::to_string(k));
        V3 at{rnd.range(-22, 4), rnd.range(4, 11), rnd.range(-8, 8)}; // the camera looks back on the left
        w_.inactive(burst).position(burst, at);
        w_.add(burst, "ParticleBurst", {{"count", 60 + rnd.pick(60)},
                                        {"radius", round3(rnd.range(5, 9))},
                                        {"duration", 1.6},
                                        {"color", vec(plan.burstColor)}});
    }
}

// ---- driving line -------------------------------------------------------------------------------

void CoinSceneBuilder::drivingLine(Id parent, const CoursePath& path, const LevelSpec& plan) {
    DrivingLineSpec line;
    for (double s = 4; s <= path.length() - kRunOut; s += kLineStep) {
        Pose p = path.at(s);
        line.points.push_back(p.point(0, 0));
    }
    line.cruiseKmh = plan.cruiseKmh;
    line.cornerKmh = plan.cornerKmh;
    line.startsEngine = false; // the count-down's "Go" starts it
    scenekit::drivingLine(w_, parent, line);
}

} // namespace scenekit::coins
