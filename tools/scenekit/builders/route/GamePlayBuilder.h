#pragma once
// Lays out the route-mode scene "GamePlay" from the compact level description, with the scene
// kit's writer, shapes, widgets and bus rig. The parts, one source file each:
//   GamePlayBuilder.cpp    the order of the scene, materials, the game manager's wiring
//   GamePlayInterface.cpp  environment, user interface, controllers and audio
//   GamePlayLevels.cpp     one level: checkpoint chain, turn markers, stops and passengers,
//                          terminal gates, the driving line the headless autopilot follows
//   GamePlayShots.cpp      what the buses' stop cameras show at each stop, kept clear
//   GamePlayStreets.cpp    the level's town: roads, houses, traffic, hazards, rockfall
//   GamePlayBuses.cpp      the four buses with their seated passengers
#include <string>
#include <vector>

#include "RouteLevels.h"
#include "RoutePath.h"
#include "kit/SceneWriter.h"
#include "kit/SightLines.h"

namespace scenekit::route {

class GamePlayBuilder {
public:
    explicit GamePlayBuilder(RouteLevels levels);
    Json build();

private:
    using Id = SceneWriter::Id;

    // What a level hands to the buses' and the controllers' lists.
    struct LevelRefs {
        Id level = -1, startPoint = -1, chain = -1, stop = -1, go = -1, go1 = -1, waiting = -1, waiting2 = -1;
        std::vector<Id> gates;
    };

    void materials();
    void environment();
    void userInterface();
    void controllers();
    void buses();
    void bus(size_t k);
    void level(size_t n);

    // Level parts.
    void roads(Id parent, const RoutePath& path, const LevelSpec& level);
    void buildings(Id parent, const RoutePath& path, const LevelSpec& level, size_t n, const SightLines& shots);
    void streetFurniture(Id parent, const RoutePath& path, const LevelSpec& level, const SightLines& shots);
    void chain(Id parent, const RoutePath& path, const LevelSpec& level, LevelRefs& refs);
    void turnMarkers(Id parent, const RoutePath& path);
    void busStop(Id parent, const RoutePath& path, double at, const std::string& name);
    Id markerAt(Id parent, const std::string& name, const std::string& tag, const Pose& pose);
    Id waitingGroup(Id parent, const std::string& name, const Pose& stop, int count, size_t seed);
    void traffic(Id parent, const RoutePath& path, const LevelSpec& level, size_t n);
    void hazards(Id parent, const RoutePath& path, const LevelSpec& level);
    void gates(Id parent, const RoutePath& path, double dropAt, LevelRefs& refs);
    void rocks(Id parent, const RoutePath& path, double at);
    void drivingLine(Id parent, const RoutePath& path, const LevelSpec& level);

    // Where the waiting passengers of a stop stand (and which way they face), and where the
    // ones leaving at the drop-off walk to.
    struct Place {
        P2 at;
        double yaw = 0;
    };
    static std::vector<Place> waitingPlaces(const Pose& stop, int count, size_t seed);
    static std::vector<P2> exitPlaces(const Pose& stop, int count);
    static int waitingCount(const LevelSpec& level, bool secondStop) { return secondStop || level.pick1 ? 2 : 3; }
    static int seatedCount(const LevelSpec& level) { return level.pick1 ? 4 : 3; }

    // The shots of every bus's stop cameras at the level's stops; throws naming the object and
    // the camera when something the level placed stands in one.
    SightLines stopShots(const RoutePath& path, const LevelSpec& level, size_t n) const;
    void checkStopShots(Id level, const SightLines& shots) const;

    // A trigger volume standing on the road at a route pose, `lateral` metres right of the centre line.
    Id volume(Id parent, const std::string& name, const std::string& tag, const Pose& pose, V3 size,
              double lateral = 0);
    // Button calls of the game manager's operations.
    Json call(const std::string& op, const std::string& arg) const;
    Json call(const std::string& op) const;

    static V3 at(const Pose& p, double lateral, double y = 0);
    static V3 yawRot(double yaw) { return {0, yaw, 0}; }

    RouteLevels spec_;
    SceneWriter w_;

    // Objects other parts refer to.
    Id gameManager_ = -1, env_ = -1, canvas_ = -1, busController_ = -1, driveCam_ = -1;
    Id instructionPanel_ = -1, pausedPanel_ = -1, completePanel_ = -1, failedPanel_ = -1, flicker_ = -1;
    Id turnOn_ = -1, turnOff_ = -1, fuelPump_ = -1, doorButton_ = -1, startButton_ = -1, skip_ = -1;
    Id timerLabel_ = -1, instText_ = -1, mainSound_ = -1, radio_ = -1, hornSource_ = -1;
    std::vector<Id> pesMode_, buses_;
    std::vector<LevelRefs> levels_;
};

} // namespace scenekit::route
