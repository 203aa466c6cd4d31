#pragma once
// The compact description of the route levels and buses (route_levels.json).
#include <optional>
#include <string>
#include <vector>

#include "RoutePath.h"
#include "kit/BusRig.h"
#include "kit/SceneWriter.h"

namespace scenekit::route {

struct TrafficSpec {
    int segment = 0;         // route segment whose opposite lane the car drives along
    double from = 0, to = 0; // metres along that segment
    double speed = 6;
};

struct LevelSpec {
    std::string title, instruction;
    std::vector<P2> route;
    std::optional<double> pick, pick1, drop, pump, finish, rocks;
    // The tank at the level's start (fuel units of 100); the level controller fills the bus's
    // tank with it when the level starts.
    double fuel = 100;
    bool gates = false;
    std::vector<std::pair<double, int>> damage; // distance, side (+1 right, -1 left)
    std::vector<double> bumps;
    std::vector<TrafficSpec> traffic;
};

struct RouteLevels {
    std::vector<BusSpec> buses;
    std::vector<LevelSpec> levels;

    // Throws std::runtime_error naming the level and the value on bad input.
    static RouteLevels load(const std::string& path);
};

} // namespace scenekit::route
