// The 3D showroom the garage looks at: a floor under a sky, a light, the buses on display in
// two rows (the route buses, then the course buses behind them) and one camera spot per bus.
#include <cmath>
#include <stdexcept>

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
        courseBuses_.push_back(courseDisplayBus(room, k, at));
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
    showroomLook(bus, b);
    return bus;
}

void FrontEndBuilder::showroomLook(Id into, const ShowroomBus& b) {
    // The showroom bus's own model in the garage's paint.
    BusSpec shape;
    shape.model = b.model;
    shape.length = b.length;
    shape.width = b.width;
    shape.wheelBase = b.wheelBase;
    busLook(w_, into, shape);
    for (const auto& [part, colour] : b.paints)
        modelPiece(w_, into, part, {}, b.model, part, Json::array({"Paint" + b.name + part, "Chrome"}));
}

FrontEndBuilder::Id FrontEndBuilder::courseDisplayBus(Id parent, size_t k, V3 at) {
    // The hurdle course drives the showroom's own bus in the garage's paint; a mode whose level
    // drives another model (the coin course's stunt bus) gets a look of its own, standing with
    // its middle where the showroom bus's is. The first look is shown until the garage serves a
    // mode.
    const ShowroomBus& b = spec_.courseBuses[k];
    Id bus = w_.child(parent, b.name);
    w_.position(bus, {at.x, at.y + kBusFloor, at.z + b.length / 2 - kBusFront}).inactive(bus);
    Json modes = Json::array();
    std::vector<Id> looks;
    for (const ModeSpec& mode : spec_.modes) {
        if (&mode == &spec_.modes.front()) continue; // the route mode has a garage of its own
        const BusSpec& driven = mode.vehicles.at(k);
        Id look = w_.child(bus, "Look" + mode.button);
        if (!looks.empty()) w_.inactive(look);
        if (driven.model == b.model) {
            showroomLook(look, b);
        } else {
            if (!mode.paints.is_array() || mode.paints.size() <= k)
                throw std::runtime_error("mode " + mode.button + " drives " + driven.model + " but has no paint " +
                                         std::to_string(k + 1) + " for the garage's " + b.name);
            w_.position(look, {0, 0, (driven.length - b.length) / 2});
            coinCourseLook(look, driven, mode.paints[k], "Paint" + b.name + mode.button);
        }
        modes.push_back(mode.button);
        looks.push_back(look);
    }
    w_.add(bus, "GarageLook", {{"Menu", w_.path(menu_)}, {"Modes", modes}, {"Looks", w_.paths(looks)}});
    return bus;
}

void FrontEndBuilder::coinCourseLook(Id look, const BusSpec& vehicle, const Json& paint, const std::string& prefix) {
    // As the coin course dresses its bus: the body and trim slots of six parts, the wings'
    // one slot (the wings striped).
    auto colour = [&](const char* key) {
        const Json& c = paint.at(key);
        return V3{c.at(0).get<double>(), c.at(1).get<double>(), c.at(2).get<double>()};
    };
    w_.material({prefix + "Body", colour("body")});
    w_.material({prefix + "Trim", colour("trim")});
    w_.material({prefix + "Wing", colour("wing"), "stripes"});
    busLook(w_, look, vehicle);
    Json slots = Json::array({prefix + "Body", prefix + "Trim"});
    for (const char* part : {"BusBody", "BusD", "BusUPTires", "D02", "D022", "pintudepan"})
        modelPiece(w_, look, part, {}, vehicle.model, part, slots);
    for (const char* part : {"LW", "RW"})
        modelPiece(w_, look, part, {}, vehicle.model, part, Json::array({prefix + "Wing"}));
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
