// One level: start, checkpoint chain, turn markers, stops with their passengers, the terminal's
// gates, and the driving line; the streets around them are in GamePlayStreets.cpp.
#include "GamePlayBuilder.h"

#include <algorithm>
#include <cmath>

#include "RouteGeometry.h"
#include "kit/DrivingLine.h"
#include "kit/ModelPieces.h"
#include "kit/SeededRandom.h"
#include "kit/Shapes.h"
#include "kit/WorldEdge.h"

namespace scenekit::route {
namespace {

// A stop's bench in the stop's frame (the road toward -x): on the pavement behind the shelter,
// where the stop camera sees it, clear of where the passengers wait and where they get off.
constexpr V3 kStopBench{0.6, 0.14, -7.5};

} // namespace

void GamePlayBuilder::level(size_t n) {
    const LevelSpec& level = spec_.levels[n];
    RoutePath path(level.route, kLane, kCornerRadius);
    LevelRefs refs;
    Id lv = w_.root("Level" + std::to_string(n));
    refs.level = lv;
    w_.inactive(lv);

    Pose start = path.at(0);
    refs.startPoint = w_.child(lv, "StartPoint");
    w_.tag(refs.startPoint, "StartingPoint")
        .position(refs.startPoint, at(start, kLane, kMarkerY))
        .rotation(refs.startPoint, yawRot(start.yaw));

    // The stop cameras' shots are known before anything stands in the town, so the houses and
    // trees that would stand in one are left out; the rest is checked once the level is laid out.
    SightLines shots = stopShots(path, level, n);
    roads(lv, path, level);
    buildings(lv, path, level, n, shots);
    streetFurniture(lv, path, level, shots);
    chain(lv, path, level, refs);
    turnMarkers(lv, path);

    // The last stop: drop-off, pump or finish; the "Stop" marker is where the bus is put.
    double last = level.drop ? *level.drop : level.pump ? *level.pump : *level.finish;
    Pose lastPose = path.at(last);
    refs.stop = markerAt(lv, "StopMarker", "Stop", lastPose);
    if (level.drop) {
        busStop(lv, path, *level.drop, "Terminus");
        Id drop = volume(lv, "DropVolume", "Drop", path.at(*level.drop - 12), {kRoadWidth, 5, 3});
        w_.add(drop, "Waymark", {{"label", "Bus stop"}});
        Id kerb = w_.child(lv, "ExitKerb");
        w_.position(kerb, at(lastPose, kLane + 2.8, 0.0));
        int i = 0;
        for (P2 q : exitPlaces(lastPose, seatedCount(level))) {
            Id spot = w_.child(lv, "ExitSpot" + std::to_string(i++));
            w_.position(spot, {q.x, 0.14, q.z});
        }
    }
    if (level.pump) {
        Id station = w_.child(lv, "PetrolStation");
        Pose p = lastPose;
        w_.rotation(modelPiece(w_, station, "Pump", at(p, kKerb + 1.6, 1.0), "petrol_pump", "Pump"), yawRot(p.yaw));
        w_.rotation(modelPiece(w_, station, "Canopy", at(p, kLane, 5.5), "petrol_canopy", "Canopy"), yawRot(p.yaw));
        Id pump = volume(lv, "PumpVolume", "Pump", path.at(*level.pump - 12), {kRoadWidth, 5, 3});
        w_.add(pump, "Waymark", {{"label", "Petrol pump"}});
    }
    if (level.pick) {
        Pose p = path.at(*level.pick);
        busStop(lv, path, *level.pick, "BusStop");
        refs.go = markerAt(lv, "GoMarker", "Go", p);
        refs.waiting = waitingGroup(lv, "Waiting", p, waitingCount(level, false), n * 7 + 1);
    }
    if (level.pick1) {
        Pose p = path.at(*level.pick1);
        busStop(lv, path, *level.pick1, "BusStop2");
        refs.go1 = markerAt(lv, "Go1Marker", "Go1", p);
        refs.waiting2 = waitingGroup(lv, "Waiting2", p, waitingCount(level, true), n * 7 + 2);
    }
    if (level.gates && level.drop) gates(lv, path, *level.drop, refs);
    if (level.rocks) rocks(lv, path, *level.rocks);
    traffic(lv, path, level, n);
    hazards(lv, path, level);
    drivingLine(lv, path, level);
    checkStopShots(lv, shots);
    // The town's edge: a hedge round the streets and the houses that line them.
    std::vector<P2> streets;
    for (double s = 0; s < path.length(); s += 10) streets.push_back(path.at(s).at);
    streets.push_back(path.at(path.length()).at);
    worldEdge(w_, lv, edgeAround(streets, kEdgeMargin));
    levels_.push_back(refs);
}

void GamePlayBuilder::chain(Id parent, const RoutePath& path, const LevelSpec& level, LevelRefs& refs) {
    // The checkpoint chain, in route order: plain checkpoints every stretch of road, the
    // pick-up volumes where their stops are, and the finish line. Only the next one is active.
    refs.chain = w_.child(parent, "Checkpoints");
    struct Entry {
        double at;
        std::string tag;
    };
    std::vector<Entry> entries;
    double end = level.finish ? *level.finish : level.drop ? *level.drop - 30 : *level.pump - 30;
    auto nearCorner = [&](double s) {
        for (size_t i = 1; i + 1 < path.corners().size(); ++i)
            if (std::fabs(s - path.cornerDistance(i)) < kCornerClear + 6) return true;
        return false;
    };
    auto nearStop = [&](double s) {
        for (auto stopAt : {level.pick, level.pick1})
            if (stopAt && std::fabs(s - *stopAt) < 40) return true;
        return false;
    };
    for (double s = 60; s < end - 30; s += 75) {
        double t = s;
        while (nearCorner(t) && t < end - 30) t += 10;
        if (t < end - 30 && !nearStop(t)) entries.push_back({t, "CheckPoint"});
    }
    if (level.pick) entries.push_back({*level.pick - 14, "Pick"});
    if (level.pick1) entries.push_back({*level.pick1 - 14, "Pick1"});
    entries.push_back({end, level.finish ? "Finish" : "CheckPoint"});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
    int i = 0;
    for (const Entry& e : entries) {
        Pose p = path.at(e.at);
        bool plain = e.tag == "CheckPoint" || e.tag == "Finish";
        Id v = volume(refs.chain, e.tag + std::to_string(i++), e.tag, p, {kRoadWidth, 5, 3});
        // The guidance's marks: every member but a last plain checkpoint, which stays active
        // once passed; past it the guidance goes on to the stop or the pump beyond.
        bool lastPlain = &e == &entries.back() && e.tag == "CheckPoint";
        if (!lastPlain)
            w_.add(v, "Waymark", {{"label", e.tag == "Finish" ? "Finish" : plain ? "Checkpoint" : "Bus stop"}});
        if (plain) {
            // An arch over the road, so the player sees where to go next.
            const char* mat = e.tag == "Finish" ? "FinishLine" : "Checkpoint";
            for (int side : {-1, 1}) {
                const char* post = side < 0 ? "PostLeft" : "PostRight";
                modelBox(w_, v, post, {side * (kRoadWidth / 2 + 0.4), 1.5, 0}, {0.4, 8, 0.4}, "arch", post);
            }
            modelBox(w_, v, "Banner", {0, 5.2, 0}, {kRoadWidth + 1.2, 1.0, 0.3}, "arch", "Banner", Json::array({mat}));
        }
    }
}

void GamePlayBuilder::turnMarkers(Id parent, const RoutePath& path) {
    Id group = w_.child(parent, "TurnMarkers");
    const auto& c = path.corners();
    for (size_t i = 1; i + 1 < c.size(); ++i) {
        int turn = path.turnAt(i);
        if (turn == 0) continue;
        double s = path.cornerDistance(i) - 45;
        Pose p = path.at(s);
        std::string tag = turn > 0 ? "Right" : "Left";
        Id m = volume(group, tag + std::to_string(i), tag, p, {kRoadWidth, 5, 2});
        // A road sign with an arrow on the right-hand pavement.
        Id sign = shape(w_, m, "Sign", "cylinder", {kKerb + 1.2, 0.5, 0}, {0.1, 3, 0.1}, "Chrome");
        Id arrow = box(w_, sign, "Arrow", {0, 1.4, 0}, {0.9, 0.25, 0.06}, "SignBlue");
        w_.rotation(arrow, {0, 0, double(turn > 0 ? -45 : 45)});
    }
    // "Go straight on" where a side street crosses the longest straight.
    size_t longest = 0;
    for (size_t i = 0; i + 1 < c.size(); ++i)
        if ((c[i + 1] - c[i]).length() > (c[longest + 1] - c[longest]).length()) longest = i;
    double mid = (path.cornerDistance(longest) + path.cornerDistance(longest + 1)) / 2;
    Pose p = path.at(mid + 25);
    volume(group, "Straight", "Straight", p, {kRoadWidth, 5, 2});
    Pose x = path.at(mid + 45);
    box(w_, group, "CrossStreet", {x.at.x, 0.013, x.at.z}, {60, 0.02, 10}, "Asphalt", x.yaw);
}

void GamePlayBuilder::busStop(Id parent, const RoutePath& path, double atDist, const std::string& name) {
    Pose p = path.at(atDist);
    Id stop = w_.child(parent, name);
    w_.position(stop, at(p, kKerb + 3.0)).rotation(stop, yawRot(p.yaw));
    // The shelter and its sign, one model on the stop's ground; a bench behind it, facing the
    // road.
    w_.add(stop, "Renderer", modelRenderer("bus_stop", "BusStop"));
    Id bench = w_.child(stop, "Bench");
    w_.position(bench, kStopBench);
    Json r = modelRenderer("bench", "Bench");
    r["castShadows"] = false;
    w_.add(bench, "Renderer", r);
    P2 bay = p.at + p.heading.right() * kLane + p.heading * -4;
    box(w_, parent, name + "Bay", {bay.x, 0.025, bay.z}, {3.2, 0.01, 16}, "StopBay", p.yaw);
}

GamePlayBuilder::Id GamePlayBuilder::waitingGroup(Id parent, const std::string& name, const Pose& stop, int count,
                                                  size_t seed) {
    // Passengers wait on the pavement by the shelter; each walks to the kerb in front of the
    // door, onto the step, and into the bus.
    Id group = w_.child(parent, name);
    w_.inactive(group);
    Id kerb = w_.child(parent, name + "Kerb");
    w_.position(kerb, at(stop, kLane + 2.6, 0.0));
    Id doorStep = w_.child(parent, name + "Step");
    w_.position(doorStep, at(stop, kLane + 1.9, 0.1));
    P2 insideP = stop.at + stop.heading.right() * (kLane + 0.4) + stop.heading * -0.8;
    Id inside = w_.child(parent, name + "Inside");
    w_.position(inside, {insideP.x, kBusFloor - 0.45, insideP.z});
    P2 lookP = stop.at + stop.heading.right() * kLane + stop.heading * 6;
    Id look = w_.child(parent, name + "Look");
    w_.position(look, {lookP.x, kBusFloor, lookP.z});
    int i = 0;
    for (const Place& place : waitingPlaces(stop, count, seed)) {
        Id p = figure(w_, group, "Passenger" + std::to_string(i), {place.at.x, 0.14, place.at.z}, seed * 13 + i);
        ++i;
        w_.rotation(p, yawRot(place.yaw));
        w_.add(p, "WayPointScript", {{"MovToW", w_.paths({kerb, doorStep, inside})},
                                     {"LookAtPoint", w_.path(look)},
                                     {"Distence", 0.25},
                                     {"Speed", 2}});
    }
    return group;
}

std::vector<GamePlayBuilder::Place> GamePlayBuilder::waitingPlaces(const Pose& stop, int count, size_t seed) {
    // On the pavement by the shelter, facing the road give or take 30 degrees.
    SeededRandom d(seed);
    std::vector<Place> out;
    for (int i = 0; i < count; ++i) {
        // Drawn one per statement: two draws in one expression come in whatever order the compiler
        // evaluates them, and the scene must not depend on the compiler.
        double along = d.range(-5, 3);
        double across = d.range(0, 2.2);
        Place p;
        p.at = stop.at + stop.heading.right() * (kKerb + 1.2 + across) + stop.heading * along;
        p.yaw = std::fmod(stop.yaw + 270 + d.range(-30, 30), 360);
        out.push_back(p);
    }
    return out;
}

std::vector<P2> GamePlayBuilder::exitPlaces(const Pose& stop, int count) {
    // Two rows on the pavement beside the door, 2 m apart along the kerb.
    std::vector<P2> out;
    for (int i = 0; i < count; ++i)
        out.push_back(stop.at + stop.heading.right() * (kKerb + 2.0 + (i % 2) * 1.2) + stop.heading * (-3.0 + 2.0 * i));
    return out;
}

void GamePlayBuilder::gates(Id parent, const RoutePath& path, double dropAt, LevelRefs& refs) {
    // The terminal's barrier gates: the entrance pair and three bay gates, each opening while
    // the bus stands in the volume in front of it.
    Id group = w_.child(parent, "Terminal");
    struct G {
        double at;
        int gates;
        const char* tag;
    } layout[] = {{dropAt - 70, 2, "OPEN"}, {dropAt - 55, 1, "OPEN1"}, {dropAt - 45, 1, "OPEN2"},
                  {dropAt - 35, 1, "OPEN3"}};
    int gi = 0;
    for (const G& g : layout) {
        Pose p = path.at(g.at);
        volume(group, std::string("Volume") + g.tag, g.tag, p, {kRoadWidth, 4, 6});
        for (int k = 0; k < g.gates; ++k) {
            int side = g.gates == 2 ? (k == 0 ? 1 : -1) : 1;
            Id gate = w_.child(group, "Gate" + std::to_string(gi++));
            w_.position(gate, at(path.at(g.at + 5), side * (kKerb + 0.5), 1.0)).rotation(gate, yawRot(p.yaw));
            w_.add(gate, "Animator", {{"model", w_.path(gate) + "/Arm"},
                                      {"poses", Json::array({Json{{"flag", "Open"}, {"rotation", vec({0, 0, side * 80.0})}}})}});
            // The model's arm runs along -x from the pivot: turned round for an arm along +x.
            Id arm = w_.child(gate, "Arm");
            Id armModel = modelPiece(w_, arm, "Model", {}, "gate", "Arm");
            if (side < 0) w_.rotation(armModel, yawRot(180));
            modelPiece(w_, gate, "Post", {}, "gate", "Post");
            refs.gates.push_back(gate);
        }
    }
}

void GamePlayBuilder::drivingLine(Id parent, const RoutePath& path, const LevelSpec& level) {
    // Scene data for the headless autopilot: the line to follow and the prompts to answer.
    double end = level.finish ? *level.finish + 20 : level.drop ? *level.drop : *level.pump;
    DrivingLineSpec line;
    for (P2 q : path.drivingLine(2.0, end)) line.points.push_back({q.x, 0, q.z});
    line.startButtons = {skip_};
    line.clickWhenShown = {doorButton_};
    line.engineOffWhenShown = {turnOff_};
    scenekit::drivingLine(w_, parent, line);
}

} // namespace scenekit::route
