// The 3D showroom the garage looks at: a floor under a sky, a light, the buses on display in
// two rows (the route buses, then the course buses behind them) and one camera spot per bus.
#include <cmath>

#include "FrontEndBuilder.h"
#include "kit/BusRig.h"
#include "kit/ModelPieces.h"
#include "kit/Shapes.h"

namespace scenekit::frontend {
namespace {
constexpr double kBusSpacing = 20;  // metres between two buses of a row
constexpr double kCourseRowZ = 40;  // the second row, behind the first
constexpr double kTurntableTop = 0.08;
constexpr double kRadToDeg = 57.29577951308232;
// Where a camera spot stands from its bus: ahead and to the left, eye above the roof line.
constexpr V3 kSpotOffset = {-9, 3.5, 11};
constexpr double kLookHeight = 1.5;

struct Pose {
    V3 position, rotation;
};

// A camera spot of a bus standing at `bus`, turned to look at the bus's middle.
Pose spotPose(V3 bus) {
    V3 p{bus.x + kSpotOffset.x, bus.y + kSpotOffset.y, bus.z + kSpotOffset.z};
    double dx = bus.x - p.x, dy = bus.y + kLookHeight - p.y, dz = bus.z - p.z;
    double yaw = std::atan2(dx, dz) * kRadToDeg;
    double pitch = -std::atan2(dy, std::sqrt(dx * dx + dz * dz)) * kRadToDeg;
    return {p, {round3(pitch), round3(yaw), 0}};
}
} // namespace

void FrontEndBuilder::showroom() {
    env_ = w_.root("Env");
    w_.inactive(env_); // the menu shows it when it starts
    Id ground = w_.child(env_, "Ground");
    w_.position(ground, {30, -0.05, 20});
    w_.add(ground, "Renderer", renderer("box", {400, 0.1, 400}, "Grass"));
    Id floor = w_.child(env_, "ShowroomFloor");
    w_.position(floor, {30, 0, 20});
    w_.add(floor, "Renderer", renderer("box", {100, 0.1, 70}, "Concrete"));
    Id sun = w_.child(env_, "Sun");
    w_.rotation(sun, {50, 30, 0});
    w_.add(sun, "Light", {{"intensity", 1.0}, {"ambient", 0.45}, {"shadows", true}});

    Id room = w_.root("Showroom");
    for (size_t k = 0; k < spec_.routeBuses.size(); ++k) {
        V3 at{double(k) * kBusSpacing, 0, 0};
        turntable(room, spec_.routeBuses[k].name, at);
        routeBuses_.push_back(displayBus(room, spec_.routeBuses[k], at));
        routeSpots_.push_back(cameraSpot(room, "Spot" + spec_.routeBuses[k].name, at));
    }
    for (size_t k = 0; k < spec_.courseBuses.size(); ++k) {
        V3 at{double(k) * kBusSpacing, 0, kCourseRowZ};
        turntable(room, spec_.courseBuses[k].name, at);
        courseBuses_.push_back(displayBus(room, spec_.courseBuses[k], at));
        courseSpots_.push_back(cameraSpot(room, "Spot" + spec_.courseBuses[k].name, at));
    }

    // The camera starts where the first route bus is seen; the garage moves it.
    camera_ = w_.root("MainCam");
    w_.add(camera_, "Camera", {{"fieldOfView", 50}, {"depth", 0}});
    const Pose start = spotPose({0, 0, 0});
    w_.position(camera_, start.position).rotation(camera_, start.rotation);
}

FrontEndBuilder::Id FrontEndBuilder::displayBus(Id parent, const ShowroomBus& b, V3 at) {
    // The bus on display is shown by the garage; every other one stays hidden. It stands on its
    // wheels with its middle at `at`, dressed as its level's rig dresses it (the bus's origin is
    // at its front door, kBusFront behind the front).
    Id bus = w_.child(parent, b.name);
    w_.position(bus, {at.x, at.y + kBusFloor, at.z + b.length / 2 - kBusFront}).inactive(bus);
    BusSpec shape;
    shape.model = b.model;
    shape.length = b.length;
    shape.width = b.width;
    shape.wheelBase = b.wheelBase;
    busLook(w_, bus, shape);
    for (const auto& [part, colour] : b.paints)
        modelPiece(w_, bus, part, {}, b.model, part, Json::array({"Paint" + b.name + part, "Chrome"}));
    return bus;
}

void FrontEndBuilder::turntable(Id parent, const std::string& busName, V3 at) {
    // The model steps down from the disc's top to its ring (1 cm) and its edge (2 cm): the edge
    // stands a centimetre over the floor's top (0.05), so no two fight for a pixel.
    Id t = w_.child(parent, "Turntable" + busName);
    w_.position(t, {at.x, kTurntableTop, at.z});
    modelPiece(w_, t, "Disc", {}, "turntable", "Turntable");
    modelPiece(w_, t, "Ring", {}, "turntable", "Ring");
}

FrontEndBuilder::Id FrontEndBuilder::cameraSpot(Id parent, const std::string& name, V3 bus) {
    Id spot = w_.child(parent, name);
    const Pose pose = spotPose(bus);
    w_.position(spot, pose.position).rotation(spot, pose.rotation);
    return spot;
}

} // namespace scenekit::frontend
