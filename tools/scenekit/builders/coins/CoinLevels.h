#pragma once
// The compact description of the coin course (coin_levels.json): the one bus, its three paint
// variants and the ten levels. Distances along a level are metres from its start point along
// the centre line of its road.
#include <string>
#include <vector>

#include "kit/BusRig.h"
#include "kit/SceneWriter.h"

namespace scenekit::coins {

// A piece of road: straight for `straight` metres, or an arc of `turn` degrees (positive to
// the right) on `radius`.
struct Segment {
    double straight = 0;
    double turn = 0, radius = 0;
};

struct CoinLine {
    double at = 0; // the first coin
    int count = 0;
    double gap = 6;
};

// A failure zone beside the road: "water", "gap" or "drop", on `side` (1 right, -1 left).
struct Hazard {
    std::string kind;
    double at = 0, length = 20;
    int side = 1;
};

struct LevelSpec {
    std::string title;
    int cruiseKmh = 40, cornerKmh = 24;
    std::vector<Segment> path;
    std::vector<CoinLine> coins;
    std::vector<double> checkpoints;
    double go = 0;     // the trigger that releases the rollers
    int rollers = 3;
    int rollerSide = -1;
    double rollerAhead = 110; // the rollers' ramp, this far past the "Go" trigger
    double pick = 0, drop = 0, speed = 0, finish = 0;
    std::vector<Hazard> hazards;
    int bursts = 5;
    V3 burstColor{1, 0.8, 0.2};
};

struct Paint {
    std::string name;
    V3 body, trim, wing;
};

struct CoinLevels {
    BusSpec bus;
    std::vector<Paint> paints;
    std::vector<LevelSpec> levels;

    // Throws std::runtime_error naming the file and the bad value.
    static CoinLevels load(const std::string& path);
};

} // namespace scenekit::coins
