// The four buses: the kit's rig, the seated passengers of each level, and their checkpoint wiring.
#include "GamePlayBuilder.h"

#include "RouteGeometry.h"
#include "kit/BusRig.h"
#include "kit/Shapes.h"

namespace scenekit::route {

// Writes each bus with its own seated passengers, then the component that ties it to the levels.
// The passengers are separate for each bus, while the markers, waiting groups and gates are shared
// and come from levels_. It therefore needs controllers() and every level() call to have run
// first.
void GamePlayBuilder::buses() {
    for (size_t k = 0; k < spec_.buses.size(); ++k) bus(k);
}

void GamePlayBuilder::bus(size_t k) {
    std::string name = "Bus" + std::to_string(k);
    BusRig rig = busRig(w_, name, spec_.buses[k], busController_);
    Id bus = rig.bus;
    buses_.push_back(bus);

    // The seated passengers of each level with a pick-up; they walk out at the drop-off.
    std::vector<Id> seatedLists(kLevelCount, -1);
    for (int n = 0; n < kLevelCount; ++n) {
        const LevelSpec& ls = spec_.levels[n];
        // A level without a pick-up keeps -1 in seatedLists, which becomes a null entry below.
        if (!ls.pick) continue;
        Id group = w_.child(bus, "Seated" + std::to_string(n));
        w_.inactive(group);
        seatedLists[n] = group;
        int count = seatedCount(ls); // seats 2 and 3 belong to the second stop
        const LevelRefs& refs = levels_[n];
        for (int i = 0; i < count; ++i) {
            // Seats alternate sides and go back 1.3 at a time: i = 0 sits at x 0.6, z -1.6, and i
            // = 3 at x -0.6, z -5.5.
            double z = -1.6 - 1.3 * i;
            double x = (i % 2 ? -0.6 : 0.6);
            Id p = figure(w_, group, "Passenger" + std::to_string(i), {x, -0.45, z}, n * 31 + i * 7 + k);
            Json path = Json::array({w_.path(rig.doorInside), w_.path(rig.doorStep)});
            // These paths are joined by name, and level() makes ExitKerb and the ExitSpots only
            // for a level with a drop-off. Both sides count with seatedCount(), so each passenger
            // has a spot.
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
        // Null fills the slot of a level without waiting passengers, so the index stays the level
        // number.
        pessenger.push_back(r.waiting >= 0 ? Json(w_.path(r.waiting)) : Json());
        levelPessenger.push_back(seatedLists[n] >= 0 ? Json(w_.path(seatedLists[n])) : Json());
        stop.push_back(w_.path(r.stop));
        go.push_back(r.go >= 0 ? Json(w_.path(r.go)) : Json());
        // Gates are flattened into one list without nulls, in level order and then creation order;
        // a level with gates adds five.
        for (Id g : r.gates) openGate.push_back(w_.path(g));
    }
    // These lists hold just two entries, index 0 for level 7 and index 1 for level 8. Both levels
    // need a second pick-up, as there is no null fallback here.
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

} // namespace scenekit::route
