// The scene in order, the game manager's wiring, and the helpers every part uses.
#include "GamePlayBuilder.h"

#include <stdexcept>

#include "RouteGeometry.h"
#include "kit/Materials.h"
#include "kit/Shapes.h"

namespace scenekit::route {

// Turns ten level descriptions and four buses into one JSON scene. The parts that build() runs
// write their objects to w_ and leave ids in members, which later parts turn into paths, so their
// order matters: buttons need the game manager, levels need some of the buttons, and buses need
// the finished levels. build() is meant to run once per builder, because levels_, buses_ and
// pesMode_ are only ever appended to.
GamePlayBuilder::GamePlayBuilder(RouteLevels levels) : spec_(std::move(levels)) {
    // bus() indexes spec_.levels and levels_ up to kLevelCount without a check, so a wrong count
    // has to stop here.
    if (spec_.levels.size() != size_t(kLevelCount)) throw std::runtime_error("the route mode has ten levels");
    if (spec_.buses.size() != 4) throw std::runtime_error("the route mode has four buses");
}

Json GamePlayBuilder::build() {
    materials();
    controllers();
    environment();
    // Must precede the levels: drivingLine() refers to skip_, doorButton_ and turnOff_.
    userInterface();
    for (size_t n = 0; n < spec_.levels.size(); ++n) level(n);
    buses();

    // Three parallel arrays: entry n of each belongs to level n, so they are filled in the same
    // pass.
    Json levels = Json::array(), instructions = Json::array(), startFuel = Json::array();
    for (size_t n = 0; n < levels_.size(); ++n) {
        levels.push_back(w_.path(levels_[n].level));
        instructions.push_back(spec_.levels[n].title + ": " + spec_.levels[n].instruction);
        startFuel.push_back(spec_.levels[n].fuel);
    }
    // The object dates from controllers(), but its component waits until here because it names
    // objects from nearly every part. FailedReason is found by name, so the failed panel must have
    // a child called "Reason".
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
            {"StartFuel", startFuel},
            {"StartButton", w_.path(startButton_)},
            {"MainSound", w_.path(mainSound_)},
            {"m_timerLabel", w_.path(timerLabel_)},
            {"inst", w_.path(instText_)},
            {"Mp3333", Json::array({"radio_1", "radio_2", "radio_3"})},
            {"aui", w_.path(radio_)},
            {"busHorn", w_.path(hornSource_)},
            {"FailedReason", w_.path(failedPanel_) + "/Reason"}});
    Json groups = Json::array();
    for (auto& r : levels_) groups.push_back(w_.path(r.chain));
    w_.add(w_.root("PathManagerChain"), "MyPathManager", {{"CheckPointManager", groups}});
    return w_.toJson();
}

void GamePlayBuilder::materials() {
    useMaterials(w_, {"SkyDay", "Grass", "Road", "Asphalt", "Pavement", "Kerb", "HouseRed", "HouseCream", "HousePlaster",
                      "HouseBlue", "HouseGrey", "Concrete", "Roof", "Rock", "Trunk", "Leaves", "Chrome",
                      "Leather", "ShirtRed", "ShirtBlue", "ShirtGreen", "ShirtYellow", "ShirtPurple", "CarWhite",
                      "CarBlack", "CarSilver", "CarTeal", "SignBlue", "Checkpoint", "FinishLine", "StopBay", "Hedge"});
    w_.sky("SkyDay");
}

// A positive lateral moves right of the centre line, a negative one left; y is used as given,
// whatever the pose.
V3 GamePlayBuilder::at(const Pose& p, double lateral, double y) {
    P2 q = p.at + p.heading.right() * lateral;
    return {q.x, y, q.z};
}

GamePlayBuilder::Id GamePlayBuilder::volume(Id parent, const std::string& name, const std::string& tag,
                                            const Pose& pose, V3 size, double lateral) {
    // The centre is raised by half the height so the base rests at y = 0: a volume 5 high is
    // centred at 2.5.
    return trigger(w_, parent, name, tag, at(pose, lateral, size.y / 2), pose.yaw, size);
}

GamePlayBuilder::Id GamePlayBuilder::markerAt(Id parent, const std::string& name, const std::string& tag,
                                              const Pose& pose) {
    Id id = w_.child(parent, name);
    // Placed in the bus's lane rather than on the centre line, facing along the route, and left
    // inactive.
    w_.tag(id, tag).position(id, at(pose, kLane, kMarkerY)).rotation(id, yawRot(pose.yaw)).inactive(id);
    return id;
}

} // namespace scenekit::route
