#include "GamePlayBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kit/BusRig.h"
#include "kit/DrivingLine.h"
#include "kit/Materials.h"
#include "kit/SeededRandom.h"
#include "kit/Shapes.h"
#include "kit/UiWidgets.h"

namespace scenekit::route {
namespace {

// Street geometry, in metres.
constexpr double kRoadWidth = 12;      // two lanes
constexpr double kLane = 3;            // lane centre from the centre line
constexpr double kKerb = 6.2;          // kerb line from the centre line
constexpr double kCornerRadius = 14;   // of the driving line's rounded corners
constexpr double kCornerClear = 20;    // no kerbs, buildings or markers this close to a corner
constexpr double kBuildingLine = 12.5; // building fronts from the centre line
constexpr double kMarkerY = kBusFloor;
constexpr int kLevelCount = 10;

} // namespace

GamePlayBuilder::GamePlayBuilder(RouteLevels levels) : spec_(std::move(levels)) {
    if (spec_.levels.size() != size_t(kLevelCount)) throw std::runtime_error("the route mode has ten levels");
    if (spec_.buses.size() != 4) throw std::runtime_error("the route mode has four buses");
}

V3 GamePlayBuilder::at(const RoutePose& p, double lateral, double y) {
    P2 q = p.centre + p.heading.right() * lateral;
    return {q.x, y, q.z};
}

// ---- small shapes ---------------------------------------------------------------------------

GamePlayBuilder::Id GamePlayBuilder::volume(Id parent, const std::string& name, const std::string& tag,
                                            const RoutePose& pose, V3 size, double lateral) {
    return trigger(w_, parent, name, tag, at(pose, lateral, size.y / 2), pose.yaw, size);
}

GamePlayBuilder::Id GamePlayBuilder::markerAt(Id parent, const std::string& name, const std::string& tag,
                                              const RoutePose& pose) {
    Id id = w_.child(parent, name);
    w_.tag(id, tag).position(id, at(pose, kLane, kMarkerY)).rotation(id, yawRot(pose.yaw)).inactive(id);
    return id;
}

// ---- materials, environment ------------------------------------------------------------------

void GamePlayBuilder::materials() {
    useMaterials(w_, {"SkyDay", "Grass", "Road", "Asphalt", "Pavement", "Kerb", "BrickRed", "BrickCream", "Plaster",
                      "PlasterBlue", "Concrete", "Roof", "Rock", "Trunk", "Leaves", "Glass", "Tyre", "Chrome", "Skin",
                      "Leather", "ShirtRed", "ShirtBlue", "ShirtGreen", "ShirtYellow", "ShirtPurple", "CarWhite",
                      "CarBlack", "CarSilver", "CarTeal", "Shelter", "SignBlue", "Checkpoint", "FinishLine", "StopBay",
                      "Warning", "Bollard", "GateArm", "Pump"});
    w_.sky("SkyDay");
    for (size_t k = 0; k < spec_.buses.size(); ++k) w_.material({"Bus" + std::to_string(k), spec_.buses[k].color});
}

void GamePlayBuilder::environment() {
    env_ = w_.root("Env");
    w_.inactive(env_);
    Id ground = w_.child(env_, "Ground");
    w_.position(ground, {0, -0.5, 200});
    Json grass = renderer("box", {1600, 1, 1600}, "Grass");
    grass["castShadows"] = false;
    w_.add(ground, "Renderer", grass);
    solid(w_, ground, {1600, 1, 1600});
    Id sun = w_.child(env_, "Sun");
    w_.rotation(sun, {50, 30, 0});
    w_.add(sun, "Light", {{"intensity", 1.0}, {"ambient", 0.4}, {"shadows", true}});
}

// ---- user interface ---------------------------------------------------------------------------

Json GamePlayBuilder::call(const std::string& op, const std::string& arg) const {
    return buttonCall(w_, gameManager_, "GameManager", op, arg);
}

Json GamePlayBuilder::call(const std::string& op) const { return buttonCall(w_, gameManager_, "GameManager", op); }

void GamePlayBuilder::userInterface() {
    canvas_ = w_.root("Canvas");
    Id hud = w_.child(canvas_, "Hud");
    timerLabel_ = uiText(w_, hud, "Timer", {540, 14, 200, 48}, "0 6 : 4 5", 34);
    uiButton(w_, hud, "Pause", {20, 16, 120, 48}, "Pause", call("GameMangerUIFunc", "Pause"), "Escape");
    uiButton(w_, hud, "Radio", {1140, 16, 120, 48}, "Radio", call("ChangingMp3"), "R");
    uiButton(w_, hud, "Horn", {1140, 74, 120, 48}, "Horn", call("horn"), "H");

    // The start/stop-engine button of the dashboard, with its attention animation.
    startButton_ = w_.child(hud, "EngineButton");
    w_.add(startButton_, "DashboardButton", {{"action", "engine"}});
    w_.add(startButton_, "Button", {{"rect", Json::array({1090, 600, 170, 90})},
                                    {"label", "Engine"},
                                    {"onClick", {{"target", w_.path(startButton_)},
                                                 {"component", "DashboardButton"},
                                                 {"operation", "click"}}}});
    w_.add(startButton_, "Animator", {{"enabled", false}});

    doorButton_ = uiButton(w_, hud, "DoorButton", {880, 600, 190, 90}, "Open door", call("DooorOpen"), "F");
    w_.inactive(doorButton_);

    turnOn_ = uiPanel(w_, hud, "TurnOnEngine", {390, 540, 500, 56}, {0.1, 0.5, 0.2}, 0.85, false);
    uiText(w_, turnOn_, "Text", {390, 540, 500, 56}, "Press E or the Engine button to start the engine", 22);
    turnOff_ = uiPanel(w_, hud, "TurnOffEngine", {390, 540, 500, 56}, {0.7, 0.2, 0.1}, 0.85, false);
    uiText(w_, turnOff_, "Text", {390, 540, 500, 56}, "Switch the engine off (E) to refuel", 22);
    fuelPump_ = uiPanel(w_, hud, "Refuelling", {440, 300, 400, 80}, {0.15, 0.15, 0.2}, 0.85, false);
    uiText(w_, fuelPump_, "Text", {440, 300, 400, 80}, "Refuelling...", 30);

    const char* reactions[] = {"Ouch! Careful, driver!", "Hey! Drive more smoothly!", "Watch out, my coffee!"};
    for (int i = 0; i < 3; ++i) {
        Id r = uiPanel(w_, hud, "PesMode" + std::to_string(i), {420, 110, 440, 60}, {0.95, 0.95, 0.9}, 0.9, false);
        Id t = uiText(w_, r, "Text", {420, 110, 440, 60}, reactions[i], 24);
        w_.add(t, "Text", {});
        pesMode_.push_back(r);
    }

    flicker_ = uiPanel(w_, canvas_, "Flicker", {0, 0, 1280, 720}, {1, 1, 1}, 0.7, false);

    instructionPanel_ = uiPanel(w_, canvas_, "InstructionPanel", {290, 130, 700, 430}, {0.08, 0.1, 0.14}, 0.9);
    uiText(w_, instructionPanel_, "Title", {310, 150, 660, 50}, "Your route", 34);
    instText_ = uiText(w_, instructionPanel_, "Instruction", {320, 210, 640, 160}, "", 24);
    uiText(w_, instructionPanel_, "Keys", {320, 380, 640, 90},
           "Arrows or WASD: drive and steer   Space: handbrake   E: engine\n"
           "F: open the door   H: horn   R: radio   Esc: pause",
           18);
    skip_ = uiButton(w_, instructionPanel_, "Skip", {540, 480, 200, 60}, "Start", call("GameMangerUIFunc", "Skip"));

    pausedPanel_ = uiPanel(w_, canvas_, "PausedPanel", {440, 180, 400, 360}, {0.08, 0.1, 0.14}, 0.92, false);
    uiText(w_, pausedPanel_, "Title", {460, 200, 360, 60}, "Paused", 36);
    uiButton(w_, pausedPanel_, "Resume", {540, 280, 200, 56}, "Resume", call("GameMangerUIFunc", "Resume"));
    uiButton(w_, pausedPanel_, "PausedRestart", {540, 350, 200, 56}, "Restart", call("GameMangerUIFunc", "Restart"));
    uiButton(w_, pausedPanel_, "PausedMenu", {540, 420, 200, 56}, "Menu", call("GameMangerUIFunc", "Menu"));

    completePanel_ = uiPanel(w_, canvas_, "CompletePanel", {390, 160, 500, 400}, {0.06, 0.25, 0.12}, 0.92, false);
    uiText(w_, completePanel_, "Title", {410, 180, 460, 60}, "Level complete!", 38);
    uiText(w_, completePanel_, "Reward", {410, 250, 460, 50}, "+ $5000", 30);
    uiButton(w_, completePanel_, "Next", {540, 320, 200, 56}, "Next", call("GameMangerUIFunc", "Next"));
    uiButton(w_, completePanel_, "CompleteRestart", {540, 390, 200, 56}, "Restart", call("GameMangerUIFunc", "Restart"));
    uiButton(w_, completePanel_, "CompleteMenu", {540, 460, 200, 56}, "Menu", call("GameMangerUIFunc", "Menu"));

    failedPanel_ = uiPanel(w_, canvas_, "FailedPanel", {390, 180, 500, 340}, {0.3, 0.06, 0.06}, 0.92, false);
    uiText(w_, failedPanel_, "Title", {410, 200, 460, 60}, "Level failed", 38);
    uiButton(w_, failedPanel_, "FailedRestart", {540, 300, 200, 56}, "Restart", call("GameMangerUIFunc", "Restart"));
    uiButton(w_, failedPanel_, "FailedMenu", {540, 370, 200, 56}, "Menu", call("GameMangerUIFunc", "Menu"));
}

// ---- controllers --------------------------------------------------------------------------------

void GamePlayBuilder::controllers() {
    gameManager_ = w_.root("GameManager");
    Id path = w_.root("PathManager");
    (void)path;
    Id voices = w_.root("Voices");
    w_.add(voices, "AudioSource", {{"volume", 1.0}});
    w_.add(voices, "CollVoices",
           {{"cli", Json::array({"turn_left", "turn_right", "go_straight", "lets_go", "pick_done", "drop_reached"})}});
    Id ads = w_.root("ADManager");
    w_.add(ads, "ADManager", Json::object());
    Id audio = w_.root("Audio");
    mainSound_ = w_.child(audio, "Ambience");
    w_.add(mainSound_, "AudioSource", {{"clip", "ambience"}, {"loop", true}, {"playOnAwake", true}, {"volume", 0.5}});
    radio_ = w_.child(audio, "Radio");
    w_.add(radio_, "AudioSource", {{"clip", "radio_1"}, {"loop", true}, {"volume", 0.6}});
    hornSource_ = w_.child(audio, "Horn");
    w_.add(hornSource_, "AudioSource", {{"clip", "horn"}});

    busController_ = drivingControls(w_, "BusController");
    driveCam_ = chaseCamera(w_, "MainDriveCam");
}

// ---- buses ------------------------------------------------------------------------------------

void GamePlayBuilder::buses() {
    Id group = w_.root("Buses");
    (void)group;
    for (size_t k = 0; k < spec_.buses.size(); ++k) bus(k);
}

void GamePlayBuilder::bus(size_t k) {
    std::string name = "Bus" + std::to_string(k);
    BusRig rig = busRig(w_, name, spec_.buses[k], name, busController_);
    Id bus = rig.bus;
    buses_.push_back(bus);

    // The seated passengers of each level with a pick-up; they walk out at the drop-off.
    std::vector<Id> seatedLists(kLevelCount, -1);
    for (int n = 0; n < kLevelCount; ++n) {
        const LevelSpec& ls = spec_.levels[n];
        if (!ls.pick) continue;
        Id group = w_.child(bus, "Seated" + std::to_string(n));
        w_.inactive(group);
        seatedLists[n] = group;
        int count = ls.pick1 ? 4 : 3; // seats 2 and 3 belong to the second stop
        const LevelRefs& refs = levels_[n];
        for (int i = 0; i < count; ++i) {
            double z = -1.6 - 1.3 * i;
            double x = (i % 2 ? -0.6 : 0.6);
            Id p = figure(w_, group, "Passenger" + std::to_string(i), {x, -0.45, z}, n * 31 + i * 7 + k);
            Json path = Json::array({w_.path(rig.doorInside), w_.path(rig.doorStep)});
            path.push_back(w_.path(refs.level) + "/ExitKerb");
            path.push_back(w_.path(refs.level) + "/ExitSpot" + std::to_string(i));
            w_.add(p, "WayPointScript", {{"MovToW", path}, {"LookAtPoint", w_.path(rig.doorStep)}, {"Distence", 0.25},
                                         {"Speed", 2}});
        }
    }

    Json openGate = Json::array(), pessenger = Json::array(), levelPessenger = Json::array(),
         pessenger1 = Json::array(), stop = Json::array(), go = Json::array(), go1 = Json::array();
    for (int n = 0; n < kLevelCount; ++n) {
        const LevelRefs& r = levels_[n];
        pessenger.push_back(r.waiting >= 0 ? Json(w_.path(r.waiting)) : Json());
        levelPessenger.push_back(seatedLists[n] >= 0 ? Json(w_.path(seatedLists[n])) : Json());
        stop.push_back(w_.path(r.stop));
        go.push_back(r.go >= 0 ? Json(w_.path(r.go)) : Json());
        for (Id g : r.gates) openGate.push_back(w_.path(g));
    }
    for (int n : {7, 8}) {
        pessenger1.push_back(w_.path(levels_[n].waiting2));
        go1.push_back(w_.path(levels_[n].go1));
    }
    w_.add(bus, "CheckPointManager",
           {{"OpenGate", openGate}, {"Pessenger", pessenger}, {"LevelPessenger", levelPessenger},
            {"Pessenger1", pessenger1}, {"Stop", stop}, {"Go", go}, {"Go1", go1}, {"BussDoor", w_.path(rig.door)},
            {"BusPickCam", w_.path(rig.pickCam)}, {"BusDoorCam", w_.path(rig.doorCam)},
            {"ani", w_.path(rig.fuelFlap)}});
}

// ---- levels -----------------------------------------------------------------------------------

void GamePlayBuilder::roads(Id parent, const RoutePath& path, const LevelSpec& level) {
    Id roads = w_.child(parent, "Roads");
    const auto& c = path.corners();
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        P2 a = c[i], b = c[i + 1];
        P2 h = (b - a).normalized();
        double len = (b - a).length();
        double ext = 15;
        P2 mid = (a + b) * 0.5;
        double yaw = RoutePath::yawOf(h);
        box(w_, roads, "Street" + std::to_string(i), {mid.x, 0.01, mid.z}, {kRoadWidth, 0.02, len + 2 * ext}, "Road", yaw);
        // Pavements and kerbs along the straight, clear of the corners.
        double s0 = i == 0 ? -ext : kCornerClear, s1 = i + 2 == c.size() ? len + ext : len - kCornerClear;
        if (s1 - s0 > 4) {
            for (int side : {-1, 1}) {
                P2 m = a + h * ((s0 + s1) / 2) + h.right() * (side * (kKerb + 2.6));
                box(w_, roads, "Pavement" + std::to_string(i) + (side > 0 ? "R" : "L"), {m.x, 0.07, m.z},
                    {5.2, 0.14, s1 - s0}, "Pavement", yaw);
                P2 k = a + h * ((s0 + s1) / 2) + h.right() * (side * kKerb);
                box(w_, roads, "Kerb" + std::to_string(i) + (side > 0 ? "R" : "L"), {k.x, 0.09, k.z}, {0.3, 0.18, s1 - s0},
                    "Kerb", yaw);
            }
        }
    }
    // Paved squares at the corners, wide enough for a bus to swing round.
    for (size_t i = 1; i + 1 < c.size(); ++i)
        box(w_, roads, "Corner" + std::to_string(i), {c[i].x, 0.012, c[i].z}, {30, 0.02, 30}, "Asphalt");
    (void)level;
}

void GamePlayBuilder::buildings(Id parent, const RoutePath& path, const LevelSpec& level, size_t n) {
    Id town = w_.child(parent, "Buildings");
    SeededRandom d(1000 + n);
    const auto& c = path.corners();
    int count = 0;
    // Stretches kept free: bus stops (their shelters stand there) and side streets of traffic.
    std::vector<std::pair<double, double>> keepFree;
    for (auto stopAt : {level.pick, level.pick1, level.drop, level.pump})
        if (stopAt) keepFree.push_back({*stopAt - 30, *stopAt + 15});
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        P2 a = c[i], b = c[i + 1];
        P2 h = (b - a).normalized();
        double len = (b - a).length();
        double yaw = RoutePath::yawOf(h);
        for (int side : {-1, 1}) {
            double s = i == 0 ? -10 : kCornerClear;
            double end = i + 2 == c.size() ? len + 10 : len - kCornerClear;
            while (s < end - 6) {
                double width = d.range(9, 17);
                if (s + width > end) break;
                double along = path.cornerDistance(i) + s + width / 2;
                bool free = false;
                for (auto& [f0, f1] : keepFree)
                    if (side > 0 && along > f0 && along < f1) free = true;
                for (const TrafficSpec& t : level.traffic)
                    if (side < 0 && size_t(t.segment) == i && (std::fabs(s + width / 2 - t.from) < 14 ||
                                                                std::fabs(s + width / 2 - t.to) < 14))
                        free = true;
                if (!free) {
                    double depth = d.range(10, 16), height = d.range(7, 28);
                    P2 p = a + h * (s + width / 2) + h.right() * (side * (kBuildingLine + depth / 2));
                    house(w_, town, "House" + std::to_string(count++), {p.x, 0, p.z}, yaw, width, depth, height,
                          kWallMaterials[d.pick(int(kWallMaterials.size()))]);
                }
                if (d.next() < 0.5) {
                    P2 t = a + h * (s + width + 0.3) + h.right() * (side * (kKerb + 3.2));
                    std::string name = "Tree" + std::to_string(count++);
                    tree(w_, town, name, {t.x, 0, t.z}, d.range(2.4, 3.6));
                }
                s += width;
            }
        }
    }
}

void GamePlayBuilder::busStop(Id parent, const RoutePath& path, double atDist, const std::string& name) {
    RoutePose p = path.at(atDist);
    Id stop = w_.child(parent, name);
    w_.position(stop, at(p, kKerb + 3.0)).rotation(stop, yawRot(p.yaw));
    shape(w_, stop, "ShelterRoof", "box", {0, 2.6, 0}, {2.2, 0.12, 4.5}, "Shelter");
    shape(w_, stop, "ShelterBack", "box", {1.0, 1.3, 0}, {0.08, 2.5, 4.4}, "Glass");
    Id sign = shape(w_, stop, "Sign", "cylinder", {-1.6, 1.6, 3.2}, {0.1, 3.2, 0.1}, "Chrome");
    shape(w_, sign, "Plate", "box", {0, 1.4, 0}, {0.06, 0.6, 0.6}, "SignBlue");
    P2 bay = p.centre + p.heading.right() * kLane + p.heading * -4;
    box(w_, parent, name + "Bay", {bay.x, 0.025, bay.z}, {3.2, 0.01, 16}, "StopBay", p.yaw);
}

GamePlayBuilder::Id GamePlayBuilder::waitingGroup(Id parent, const std::string& name, const RoutePose& stop, int count,
                                                  size_t seed) {
    // Passengers wait on the pavement by the shelter; each walks to the kerb in front of the
    // door, onto the step, and into the bus.
    Id group = w_.child(parent, name);
    w_.inactive(group);
    Id kerb = w_.child(parent, name + "Kerb");
    w_.position(kerb, at(stop, kLane + 2.6, 0.0));
    Id doorStep = w_.child(parent, name + "Step");
    w_.position(doorStep, at(stop, kLane + 1.9, 0.1));
    P2 insideP = stop.centre + stop.heading.right() * (kLane + 0.4) + stop.heading * -0.8;
    Id inside = w_.child(parent, name + "Inside");
    w_.position(inside, {insideP.x, kBusFloor - 0.45, insideP.z});
    P2 lookP = stop.centre + stop.heading.right() * kLane + stop.heading * 6;
    Id look = w_.child(parent, name + "Look");
    w_.position(look, {lookP.x, kBusFloor, lookP.z});
    SeededRandom d(seed);
    for (int i = 0; i < count; ++i) {
        P2 q = stop.centre + stop.heading.right() * (kKerb + 1.2 + d.range(0, 2.2)) + stop.heading * (d.range(-5, 3));
        Id p = figure(w_, group, "Passenger" + std::to_string(i), {q.x, 0.14, q.z}, seed * 13 + i);
        w_.rotation(p, yawRot(std::fmod(stop.yaw + 270 + d.range(-30, 30), 360)));
        w_.add(p, "WayPointScript", {{"MovToW", w_.paths({kerb, doorStep, inside})},
                                     {"LookAtPoint", w_.path(look)},
                                     {"Distence", 0.25},
                                     {"Speed", 2}});
    }
    return group;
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
        RoutePose p = path.at(e.at);
        bool plain = e.tag == "CheckPoint" || e.tag == "Finish";
        Id v = volume(refs.chain, e.tag + std::to_string(i++), e.tag, p, {kRoadWidth, 5, 3});
        if (plain) {
            // An arch over the road, so the player sees where to go next.
            const char* mat = e.tag == "Finish" ? "FinishLine" : "Checkpoint";
            for (int side : {-1, 1})
                box(w_, v, side < 0 ? "PostLeft" : "PostRight", {side * (kRoadWidth / 2 + 0.4), 1.5, 0}, {0.4, 8, 0.4},
                    mat);
            box(w_, v, "Banner", {0, 5.2, 0}, {kRoadWidth + 1.2, 1.0, 0.3}, mat);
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
        RoutePose p = path.at(s);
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
    RoutePose p = path.at(mid + 25);
    volume(group, "Straight", "Straight", p, {kRoadWidth, 5, 2});
    RoutePose x = path.at(mid + 45);
    box(w_, group, "CrossStreet", {x.centre.x, 0.013, x.centre.z}, {60, 0.02, 10}, "Asphalt", x.yaw);
}

void GamePlayBuilder::traffic(Id parent, const RoutePath& path, const LevelSpec& level, size_t n) {
    // Each car loops round a block on the left of the route: along the route's far lane
    // towards the bus, into a side street, back along a parallel street.
    Id group = w_.child(parent, "Traffic");
    SeededRandom d(500 + n);
    int i = 0;
    for (const TrafficSpec& t : level.traffic) {
        const auto& c = path.corners();
        P2 a = c.at(t.segment), b = c.at(t.segment + 1);
        P2 h = (b - a).normalized();
        P2 left = h.right() * -1.0;
        double depth = 40;
        P2 corners[4] = {a + h * t.to + left * kLane, a + h * t.from + left * kLane,
                         a + h * t.from + left * depth, a + h * t.to + left * depth};
        Id loop = w_.child(group, "Loop" + std::to_string(i));
        std::vector<Id> points;
        int k = 0;
        auto point = [&](P2 q) {
            Id pt = w_.child(loop, "P" + std::to_string(k++));
            w_.position(pt, {q.x, 0.8, q.z});
            points.push_back(pt);
        };
        for (int ci = 0; ci < 4; ++ci) {
            // Round each corner with two points 6 m either side of it, and keep the straights
            // straight with a point every 10 m: a smooth path through unevenly spaced points
            // bulges sideways, which would take the car into the bus's lane.
            P2 cur = corners[ci], prev = corners[(ci + 3) % 4], next = corners[(ci + 1) % 4];
            P2 in = (cur - prev).normalized(), out = (next - cur).normalized();
            point(cur - in * 6.0);
            P2 from = cur + out * 6.0, to = next - out * 6.0;
            double len = (to - from).length();
            int pieces = std::max(1, int(len / 10));
            for (int j = 0; j < pieces; ++j) point(from + (to - from) * (double(j) / pieces));
        }
        // Side streets and the parallel street the car uses.
        for (double along : {t.from, t.to}) {
            P2 m = a + h * along + left * (depth / 2 + 3);
            box(w_, loop, "SideStreet" + std::to_string(int(along)), {m.x, 0.011, m.z}, {depth + 6, 0.02, 9},
                "Asphalt", RoutePath::yawOf(h));
        }
        P2 pm = a + h * ((t.from + t.to) / 2) + left * depth;
        box(w_, loop, "BackStreet", {pm.x, 0.011, pm.z}, {9, 0.02, std::fabs(t.to - t.from) + 9}, "Asphalt",
            RoutePath::yawOf(h));

        Id car = w_.child(group, "Car" + std::to_string(i));
        P2 start = corners[0];
        w_.position(car, {start.x, 0.8, start.z}).rotation(car, yawRot(RoutePath::yawOf(h * -1.0)));
        w_.add(car, "RigidBody", {{"mass", 1200}, {"isKinematic", true}});
        w_.add(car, "Collider", {{"shape", "box"}, {"size", vec({1.9, 1.4, 4.3})}, {"center", vec({0, 0.1, 0})}});
        w_.add(car, "SplineFollower", {{"points", w_.paths(points)}, {"closed", true}, {"speed", t.speed}});
        w_.add(car, "AI", Json::object());
        std::string paint = kCarPaints[d.pick(int(kCarPaints.size()))];
        box(w_, car, "Body", {0, -0.1, 0}, {1.8, 0.8, 4.2}, paint);
        box(w_, car, "Cabin", {0, 0.55, -0.3}, {1.6, 0.6, 2.2}, "Glass");
        ++i;
    }
}

void GamePlayBuilder::hazards(Id parent, const RoutePath& path, const LevelSpec& level) {
    Id group = w_.child(parent, "Hazards");
    int i = 0;
    // Road works on the pavement: touching the fence fails the level.
    for (auto [s, side] : level.damage) {
        RoutePose p = path.at(s);
        Id works = box(w_, group, "RoadWorks" + std::to_string(i++), at(p, side * (kKerb + 2.2), 0.5), {2.2, 1.0, 8},
                       "Warning", p.yaw);
        solid(w_, works, {2.2, 1.0, 8}, "Damage");
    }
    // Bollards at the kerb: brushing one upsets the passengers.
    for (double s : level.bumps) {
        RoutePose p = path.at(s);
        for (int side : {-1, 1}) {
            Id b = shape(w_, group, "Bollard" + std::to_string(i++), "cylinder", at(p, side * (kKerb - 0.2), 0.5),
                         {0.35, 1.0, 0.35}, "Bollard");
            w_.tag(b, "PesMode1");
            w_.add(b, "Collider", {{"shape", "cylinder"}, {"size", vec({0.35, 1.0, 0.35})}});
        }
    }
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
        RoutePose p = path.at(g.at);
        volume(group, std::string("Volume") + g.tag, g.tag, p, {kRoadWidth, 4, 6});
        for (int k = 0; k < g.gates; ++k) {
            int side = g.gates == 2 ? (k == 0 ? 1 : -1) : 1;
            Id gate = w_.child(group, "Gate" + std::to_string(gi++));
            w_.position(gate, at(path.at(g.at + 5), side * (kKerb + 0.5), 1.0)).rotation(gate, yawRot(p.yaw));
            w_.add(gate, "Animator", {{"model", w_.path(gate) + "/Arm"},
                                      {"poses", Json::array({Json{{"flag", "Open"}, {"rotation", vec({0, 0, side * 80.0})}}})}});
            Id arm = w_.child(gate, "Arm");
            w_.add(arm, "Renderer", {{"shape", "box"}, {"size", vec({4.5, 0.2, 0.2})},
                                     {"offset", vec({-side * 2.25, 0, 0})}, {"materials", Json::array({"GateArm"})}});
            box(w_, gate, "Post", {0, -0.5, 0}, {0.4, 1.2, 0.4}, "Kerb");
            refs.gates.push_back(gate);
        }
    }
}

void GamePlayBuilder::rocks(Id parent, const RoutePath& path, double atDist) {
    // A cliff on the left; entering the volume releases its rocks one a second behind the bus.
    Id group = w_.child(parent, "Rockfall");
    RoutePose p = path.at(atDist);
    Id cliff = box(w_, group, "Cliff", at(path.at(atDist - 15), -20, 7), {12, 14, 40}, "Rock", p.yaw);
    solid(w_, cliff, {12, 14, 40});
    Id release = volume(group, "RockTrigger", "Untagged", p, {kRoadWidth, 5, 3});
    std::vector<Id> rocksList;
    for (int i = 0; i < 5; ++i) {
        double size = 1.0 + 0.2 * (i % 3);
        Id r = shape(w_, group, "Rock" + std::to_string(i), "sphere", at(path.at(atDist - 30 + i * 4), -11.5, 14.5 + size),
                     {size, size, size}, "Rock");
        w_.add(r, "Collider", {{"shape", "sphere"}, {"size", vec({size, size, size})}});
        w_.add(r, "RigidBody", {{"mass", 400}, {"isKinematic", true}});
        rocksList.push_back(r);
    }
    w_.add(release, "RockFalling", {{"Rocks", w_.paths(rocksList)}});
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

void GamePlayBuilder::level(size_t n) {
    const LevelSpec& level = spec_.levels[n];
    RoutePath path(level.route, kLane, kCornerRadius);
    LevelRefs refs;
    Id lv = w_.root("Level" + std::to_string(n));
    refs.level = lv;
    w_.inactive(lv);

    RoutePose start = path.at(0);
    refs.startPoint = w_.child(lv, "StartPoint");
    w_.tag(refs.startPoint, "StartingPoint")
        .position(refs.startPoint, at(start, kLane, kMarkerY))
        .rotation(refs.startPoint, yawRot(start.yaw));

    roads(lv, path, level);
    buildings(lv, path, level, n);
    chain(lv, path, level, refs);
    turnMarkers(lv, path);

    // The last stop: drop-off, pump or finish; the "Stop" marker is where the bus is put.
    double last = level.drop ? *level.drop : level.pump ? *level.pump : *level.finish;
    RoutePose lastPose = path.at(last);
    refs.stop = markerAt(lv, "StopMarker", "Stop", lastPose);
    if (level.drop) {
        busStop(lv, path, *level.drop, "Terminus");
        volume(lv, "DropVolume", "Drop", path.at(*level.drop - 12), {kRoadWidth, 5, 3});
        Id kerb = w_.child(lv, "ExitKerb");
        w_.position(kerb, at(lastPose, kLane + 2.8, 0.0));
        for (int i = 0; i < 4; ++i) {
            P2 q = lastPose.centre + lastPose.heading.right() * (kKerb + 2.0 + (i % 2) * 1.2) +
                   lastPose.heading * (-3.0 + 2.0 * i);
            Id spot = w_.child(lv, "ExitSpot" + std::to_string(i));
            w_.position(spot, {q.x, 0.14, q.z});
        }
    }
    if (level.pump) {
        Id station = w_.child(lv, "PetrolStation");
        RoutePose p = lastPose;
        Id pump = box(w_, station, "Pump", at(p, kKerb + 1.6, 1.0), {0.9, 2.0, 0.7}, "Pump", p.yaw);
        (void)pump;
        Id canopy = box(w_, station, "Canopy", at(p, kLane, 5.5), {10, 0.4, 12}, "Chrome", p.yaw);
        (void)canopy;
        volume(lv, "PumpVolume", "Pump", path.at(*level.pump - 12), {kRoadWidth, 5, 3});
    }
    if (level.pick) {
        RoutePose p = path.at(*level.pick);
        busStop(lv, path, *level.pick, "BusStop");
        refs.go = markerAt(lv, "GoMarker", "Go", p);
        refs.waiting = waitingGroup(lv, "Waiting", p, level.pick1 ? 2 : 3, n * 7 + 1);
    }
    if (level.pick1) {
        RoutePose p = path.at(*level.pick1);
        busStop(lv, path, *level.pick1, "BusStop2");
        refs.go1 = markerAt(lv, "Go1Marker", "Go1", p);
        refs.waiting2 = waitingGroup(lv, "Waiting2", p, 2, n * 7 + 2);
    }
    if (level.gates && level.drop) gates(lv, path, *level.drop, refs);
    if (level.rocks) rocks(lv, path, *level.rocks);
    traffic(lv, path, level, n);
    hazards(lv, path, level);
    drivingLine(lv, path, level);
    levels_.push_back(refs);
}

Json GamePlayBuilder::build() {
    materials();
    controllers();
    environment();
    userInterface();
    for (size_t n = 0; n < spec_.levels.size(); ++n) level(n);
    buses();

    Json levels = Json::array(), instructions = Json::array();
    for (size_t n = 0; n < levels_.size(); ++n) {
        levels.push_back(w_.path(levels_[n].level));
        instructions.push_back(spec_.levels[n].title + ": " + spec_.levels[n].instruction);
    }
    w_.add(gameManager_, "GameManager",
           {{"Env", w_.path(env_)},
            {"Levels", levels},
            {"PesMode", w_.paths(pesMode_)},
            {"Bus", w_.paths(buses_)},
            {"LevelCompeletePanal", w_.path(completePanel_)},
            {"LevelFailedPanal", w_.path(failedPanel_)},
            {"LevelPausedPanal", w_.path(pausedPanel_)},
            {"InstructionPanal", w_.path(instructionPanel_)},
            {"Flicker", w_.path(flicker_)},
            {"BusController", w_.path(busController_)},
            {"MainDriveCam", w_.path(driveCam_)},
            {"TurnOFEng", w_.path(turnOff_)},
            {"TurnONEng", w_.path(turnOn_)},
            {"FuelPump", w_.path(fuelPump_)},
            {"DoorOPCL", w_.path(doorButton_)},
            {"Instruction", instructions},
            {"StartButton", w_.path(startButton_)},
            {"MainSound", w_.path(mainSound_)},
            {"m_timerLabel", w_.path(timerLabel_)},
            {"inst", w_.path(instText_)},
            {"Mp3333", Json::array({"radio_1", "radio_2", "radio_3"})},
            {"aui", w_.path(radio_)},
            {"busHorn", w_.path(hornSource_)}});
    Json groups = Json::array();
    for (auto& r : levels_) groups.push_back(w_.path(r.chain));
    w_.add(w_.root("PathManagerChain"), "MyPathManager", {{"CheckPointManager", groups}});
    return w_.toJson();
}

} // namespace scenekit::route
