// A level's town: roads, houses and trees, traffic loops, road works, bollards and the rockfall.
#include "GamePlayBuilder.h"

#include <algorithm>
#include <cmath>

#include "RouteGeometry.h"
#include "kit/Materials.h"
#include "kit/ModelPieces.h"
#include "kit/SeededRandom.h"
#include "kit/Shapes.h"

namespace scenekit::route {
namespace {

bool outOfEveryShot(const SightLines& shots, const std::vector<Box>& boxes) {
    for (const Box& b : boxes)
        if (!shots.blockedBy(b).empty()) return false;
    return true;
}

} // namespace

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

void GamePlayBuilder::buildings(Id parent, const RoutePath& path, const LevelSpec& level, size_t n,
                                const SightLines& shots) {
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
                // A house or tree in a stop camera's shot is left out; its draws and its number
                // are used all the same, so the rest of the town stays as it was.
                if (!free) {
                    double depth = d.range(10, 16), height = d.range(7, 28);
                    P2 p = a + h * (s + width / 2) + h.right() * (side * (kBuildingLine + depth / 2));
                    const char* walls = kWallMaterials[d.pick(int(kWallMaterials.size()))];
                    std::string name = "House" + std::to_string(count++);
                    V3 ground{p.x, 0, p.z};
                    // A roof that would rise into a shot is the flat slab of the boxes.
                    if (outOfEveryShot(shots, houseBoxes(ground, yaw, width, depth, height)))
                        house(w_, town, name, ground, yaw, width, depth, height, walls,
                              outOfEveryShot(shots, {houseRoofBox(ground, yaw, width, depth, height)}));
                }
                if (d.next() < 0.5) {
                    P2 t = a + h * (s + width + 0.3) + h.right() * (side * (kKerb + 3.2));
                    std::string name = "Tree" + std::to_string(count++);
                    V3 ground{t.x, 0, t.z};
                    double crown = d.range(2.4, 3.6);
                    if (outOfEveryShot(shots, treeBoxes(ground, crown))) tree(w_, town, name, ground, crown);
                }
                s += width;
            }
        }
    }
}

namespace {

// Street lamps stand behind the kerb, their arms over the road, every kLampEvery metres on
// alternate sides; a bench at the back of the right-hand pavement every kBenchEvery. Neither
// has a collider (the look only) nor throws a shadow (thin, and one more caster each).
constexpr double kLampEvery = 36, kLampFromKerb = 0.9;
constexpr double kBenchEvery = 110, kBenchFromKerb = 4.6;

Json furniture(const char* model, const char* node) {
    Json r = modelRenderer(model, node);
    r["castShadows"] = false;
    return r;
}

} // namespace

void GamePlayBuilder::streetFurniture(Id parent, const RoutePath& path, const LevelSpec& level,
                                      const SightLines& shots) {
    Id lamps = w_.child(parent, "StreetLamps");
    Id benches = w_.child(parent, "Benches");
    const auto& c = path.corners();
    // Kept free: the stops and the petrol station (their shelters, pump and waiting people), the
    // terminal's gates, the side streets the traffic turns into, the turn signs and the cross
    // street.
    std::vector<std::pair<double, double>> right, both;
    for (auto stopAt : {level.pick, level.pick1, level.pump})
        if (stopAt) right.push_back({*stopAt - 32, *stopAt + 17});
    if (level.drop) both.push_back({*level.drop - 80, *level.drop + 20});
    for (size_t i = 1; i + 1 < c.size(); ++i)
        if (path.turnAt(i) != 0) right.push_back({path.cornerDistance(i) - 51, path.cornerDistance(i) - 39});
    size_t longest = 0;
    for (size_t i = 0; i + 1 < c.size(); ++i)
        if ((c[i + 1] - c[i]).length() > (c[longest + 1] - c[longest]).length()) longest = i;
    double cross = (path.cornerDistance(longest) + path.cornerDistance(longest + 1)) / 2 + 45;
    both.push_back({cross - 9, cross + 9});
    auto freeAt = [&](size_t segment, double s, int side) {
        double along = path.cornerDistance(segment) + s;
        for (auto& [f0, f1] : both)
            if (along > f0 && along < f1) return false;
        if (side > 0)
            for (auto& [f0, f1] : right)
                if (along > f0 && along < f1) return false;
        if (side < 0)
            for (const TrafficSpec& t : level.traffic)
                if (size_t(t.segment) == segment && (std::fabs(s - t.from) < 16 || std::fabs(s - t.to) < 16)) return false;
        return true;
    };
    int lamp = 0, bench = 0, k = 0;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        P2 a = c[i], b = c[i + 1];
        P2 h = (b - a).normalized();
        double len = (b - a).length();
        double yaw = RoutePath::yawOf(h);
        for (double s = kCornerClear + 6; s < len - kCornerClear - 6; s += kLampEvery, ++k) {
            int side = k % 2 == 0 ? 1 : -1;
            P2 p = a + h * s + h.right() * (side * (kKerb + kLampFromKerb));
            V3 foot{p.x, 0.14, p.z};
            if (!freeAt(i, s, side) || !outOfEveryShot(shots, {Box::upright(foot + V3{0, 3, 0}, {4, 6, 1})})) continue;
            Id id = w_.child(lamps, "Lamp" + std::to_string(lamp++));
            w_.position(id, foot).rotation(id, {0, side > 0 ? yaw : std::fmod(yaw + 180, 360), 0});
            w_.add(id, "Renderer", furniture("lamp_post", "LampPost"));
        }
        for (double s = kCornerClear + 24; s < len - kCornerClear - 6; s += kBenchEvery) {
            P2 p = a + h * s + h.right() * (kKerb + kBenchFromKerb);
            V3 foot{p.x, 0.14, p.z};
            if (!freeAt(i, s, 1) || !outOfEveryShot(shots, {Box::upright(foot + V3{0, 0.5, 0}, {2, 1, 2})})) continue;
            Id id = w_.child(benches, "Bench" + std::to_string(bench++));
            w_.position(id, foot).rotation(id, {0, yaw, 0});
            w_.add(id, "Renderer", furniture("bench", "Bench"));
        }
    }
}

void GamePlayBuilder::traffic(Id parent, const RoutePath& path, const LevelSpec& level, size_t n) {
    // Each car loops round a block on the left of the route: along the route's far lane
    // towards the bus, into a side street, back along a parallel street.
    if (level.traffic.empty()) return;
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
            Id pt = w_.child(loop, std::string("P").append(std::to_string(k++)));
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
        modelPiece(w_, car, "Body", {}, "car", "", Json::array({paint}));
        ++i;
    }
}

void GamePlayBuilder::hazards(Id parent, const RoutePath& path, const LevelSpec& level) {
    if (level.damage.empty() && level.bumps.empty()) return;
    Id group = w_.child(parent, "Hazards");
    int i = 0;
    // Road works on the pavement: touching the fence fails the level.
    for (auto [s, side] : level.damage) {
        Pose p = path.at(s);
        Id works = modelPiece(w_, group, "RoadWorks" + std::to_string(i++), at(p, side * (kKerb + 2.2), 0.5),
                              "road_works", "RoadWorks");
        w_.rotation(works, yawRot(p.yaw));
        solid(w_, works, {2.2, 1.0, 8}, "Damage");
    }
    // Bollards at the kerb: brushing one upsets the passengers.
    for (double s : level.bumps) {
        Pose p = path.at(s);
        for (int side : {-1, 1}) {
            Id b = modelPiece(w_, group, "Bollard" + std::to_string(i++), at(p, side * (kKerb - 0.2), 0.5), "bollard",
                              "Bollard");
            w_.tag(b, "PesMode1");
            w_.add(b, "Collider", {{"shape", "cylinder"}, {"size", vec({0.35, 1.0, 0.35})}});
        }
    }
}

void GamePlayBuilder::rocks(Id parent, const RoutePath& path, double atDist) {
    // A cliff on the left; entering the volume releases its rocks one a second behind the bus.
    Id group = w_.child(parent, "Rockfall");
    Pose p = path.at(atDist);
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

} // namespace scenekit::route
