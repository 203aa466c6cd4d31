// The stop cameras' shots. At a pick-up the game puts the bus at the stop's marker and cuts to
// the pick camera, then the door camera, then the pick camera while the passengers board; at
// the drop-off it cuts to the pick camera while they leave. Each shot is taken from where the
// bus's rig holds the camera, and it is about the door side of the bus and the pavement the
// passengers cross (the door alone for the door camera).
#include <algorithm>
#include <stdexcept>

#include "GamePlayBuilder.h"
#include "RouteGeometry.h"
#include "kit/BusRig.h"

namespace scenekit::route {
namespace {

constexpr double kHeadHeight = 1.9; // above the ground: the top of a passenger's shot

// Names of what a stop brings with it: its shelter and the passengers waiting by it are part of
// the shot, not in its way.
bool partOfTheStop(const std::string& name) {
    return name == "BusStop" || name == "BusStop2" || name == "Terminus" || name == "Waiting" || name == "Waiting2";
}

// The pavement the passengers cross, from the door step to the farthest of `places`, from the
// kerb tops up to their heads, as a box of the bus's frame.
Box passengersWay(const Frame& bus, V3 doorStep, const std::vector<P2>& places) {
    double x0 = doorStep.x, x1 = doorStep.x, z0 = doorStep.z, z1 = doorStep.z;
    for (P2 q : places) {
        V3 off = V3{q.x, bus.origin.y, q.z} - bus.origin;
        double x = dot(off, bus.axes[0]), z = dot(off, bus.axes[2]);
        x0 = std::min(x0, x), x1 = std::max(x1, x), z0 = std::min(z0, z), z1 = std::max(z1, z);
    }
    double y0 = kShotFloor - bus.origin.y, y1 = kHeadHeight - bus.origin.y;
    return Box::in(bus, {(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2}, {x1 - x0, y1 - y0, z1 - z0});
}

} // namespace

SightLines GamePlayBuilder::stopShots(const RoutePath& path, const LevelSpec& level, size_t n) const {
    struct Stop {
        double at;
        std::string marker;
        bool pickUp;
        std::vector<P2> places;
    };
    std::vector<Stop> stops;
    auto waiting = [&](double at, bool second, size_t seed) {
        std::vector<P2> out;
        for (const Place& p : waitingPlaces(path.at(at), waitingCount(level, second), seed)) out.push_back(p.at);
        return out;
    };
    if (level.pick) stops.push_back({*level.pick, "GoMarker", true, waiting(*level.pick, false, n * 7 + 1)});
    if (level.pick1) stops.push_back({*level.pick1, "Go1Marker", true, waiting(*level.pick1, true, n * 7 + 2)});
    if (level.drop) {
        Pose p = path.at(*level.drop);
        std::vector<P2> places = exitPlaces(p, seatedCount(level));
        places.push_back(p.at + p.heading.right() * (kLane + 2.8)); // the exit kerb
        stops.push_back({*level.drop, "StopMarker", false, places});
    }

    SightLines shots;
    std::string where = " at Level" + std::to_string(n) + "/";
    for (const Stop& s : stops) {
        Pose p = path.at(s.at);
        Frame bus = Frame::at(at(p, kLane, kMarkerY), yawRot(p.yaw));
        for (size_t k = 0; k < spec_.buses.size(); ++k) {
            const BusSpec& b = spec_.buses[k];
            std::string name = "Bus" + std::to_string(k);
            shots.add({name + "/PickCam" + where + s.marker, bus.point(pickCamera(b).position),
                       {doorSide(b, bus), passengersWay(bus, doorStepPoint(b), s.places)}});
            if (s.pickUp)
                shots.add({name + "/DoorCam" + where + s.marker, bus.point(doorCamera(b).position), {doorway(b, bus)}});
        }
    }
    return shots;
}

void GamePlayBuilder::checkStopShots(Id level, const SightLines& shots) const {
    // Traffic moves, so where a car starts says nothing about where it is during a stop.
    auto skip = [](const std::string&, const Json& o) {
        if (partOfTheStop(o.at("name"))) return true;
        for (const Json& c : o.value("components", Json::array()))
            if (c.at("type") == "SplineFollower") return true;
        return false;
    };
    for (const PlacedBox& p : placedBoxes(Json::array({w_.object(level)}), skip)) {
        std::vector<std::string> blocked = shots.blockedBy(p.box);
        if (!blocked.empty()) throw std::runtime_error("'" + p.path + "' stands in the shot of " + blocked.front());
    }
}

} // namespace scenekit::route
