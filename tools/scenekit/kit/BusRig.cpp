/*
 * Builds a bus as scene objects from its specification, along with the controls object and the
 * chase camera it is driven with. Everything on the bus is placed in one frame: x = 0 on its
 * middle line, z = 0 at the door, and y = 0 at kBusFloor above the ground. The camera poses, the
 * door step and the door boxes are plain functions of the specification, so a check on the stop
 * shots can use the same figures that busRig writes into the scene. The controls must be created
 * before busRig, which stores their path.
 */
#include "kit/BusRig.h"

#include "kit/ModelPieces.h"
#include "kit/Shapes.h"

namespace scenekit {

BusSpec BusSpec::fromJson(const Json& b) {
    BusSpec s;
    s.name = b.at("name");
    s.model = b.at("model");
    s.length = b.at("length");
    s.width = b.at("width");
    s.height = b.at("height");
    s.mass = b.at("mass");
    s.engineForce = b.at("engineForce");
    s.maxSpeedKmh = b.at("maxSpeedKmh");
    s.steer = b.at("steer");
    s.wheelBase = b.at("wheelBase");
    return s;
}

namespace {

// The body's extent in the bus's frame, which the collider, the paint and the shots share.
constexpr double kFront = kBusFront, kBottom = -0.45;

constexpr double kFrontAxle = -1.2;         // behind the door
constexpr double kTrackInset = 0.35;        // the track is this much narrower than the body

double rearOf(const BusSpec& b) { return kFront - b.length; }
// The height is measured from the ground, but the frame's origin is kBusFloor above it.
double topOf(const BusSpec& b) { return b.height - kBusFloor; }

} // namespace

// Stands 9 m out from the door side and 7 m ahead of the door; yaw 235 turns it back and inwards
// to the bus, and pitch 12 looks down.
RigCamera pickCamera(const BusSpec& b) { return {{b.width / 2 + 9, 3.2, 7}, {12, 235, 0}}; }

RigCamera doorCamera(const BusSpec& b) { return {{b.width / 2 + 3.2, 1.2, 2.6}, {8, 230, 0}}; }

// Minus kBusFloor puts the point on the ground, 0.7 m outside the body.
V3 doorStepPoint(const BusSpec& b) { return {b.width / 2 + 0.7, -kBusFloor, 0}; }

// A box with no thickness: the flat side of the body at +x, over its full length and height.
Box doorSide(const BusSpec& b, const Frame& bus) {
    double rear = rearOf(b), top = topOf(b);
    return Box::in(bus, {b.width / 2, (top + kBottom) / 2, (kFront + rear) / 2}, {0, top - kBottom, b.length});
}

// Reaches from 1 cm inside the body's side out to the door step, 0.71 m in all, and from the shot
// floor up to the top of the leaf.
Box doorway(const BusSpec& b, const Frame& bus) {
    double x0 = b.width / 2 - 0.01, x1 = doorStepPoint(b).x;
    double y0 = kShotFloor - kBusFloor, y1 = kDoorLeafLift + kDoorLeafSize.y / 2;
    return Box::in(bus, {(x0 + x1) / 2, (y0 + y1) / 2, 0}, {x1 - x0, y1 - y0, kDoorLeafSize.z});
}

Id busLook(SceneWriter& w, Id bus, const BusSpec& b) {
    modelPiece(w, bus, "Body", {}, b.model, "Body");
    const char* wheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        // The order of the names matters: the first two are the front axle, and odd indices are on
        // the right (+x). A body 2.5 m wide puts the wheels at x = -1.075 and 1.075.
        double z = i < 2 ? kFrontAxle : kFrontAxle - b.wheelBase;
        double x = (i % 2 ? 1 : -1) * (b.width - kTrackInset) / 2;
        modelPiece(w, bus, wheels[i], {x, 0.5 - kBusFloor, z}, b.model, wheels[i]);
    }
    Id door = w.child(bus, "Door");
    w.position(door, {b.width / 2 + 0.02, 0, 0});
    modelPiece(w, door, "Leaf", {}, b.model, "Door");
    return door;
}

BusRig busRig(SceneWriter& w, const std::string& name, const BusSpec& b, Id controls, int fuel) {
    BusRig rig;
    Id bus = rig.bus = w.root(name);
    w.tag(bus, "Player").inactive(bus);
    double front = kFront, rear = rearOf(b);
    double centreZ = (front + rear) / 2;
    double bottom = kBottom, top = topOf(b);
    // The origin is at the door, not mid-body, so the centre of mass and the collider are both
    // moved to centreZ.
    w.add(bus, "RigidBody", {{"mass", b.mass}, {"centerOfMass", vec({0, -0.3, centreZ})}});
    w.add(bus, "Collider", {{"shape", "box"}, {"size", vec({b.width, top - bottom, b.length})},
                            {"center", vec({0, (top + bottom) / 2, centreZ})}});
    // These figures must agree with where busLook puts the wheels: the same radius of 0.5, track
    // inset and front axle. With a wheel base of 5, axleCentre is -1.2 - 2.5 = -3.7.
    w.add(bus, "VehicleController",
          {{"controls", w.path(controls)},
           {"wheelRadius", 0.5},
           {"wheelBase", b.wheelBase},
           {"axleCentre", round3(kFrontAxle - b.wheelBase / 2)},
           {"trackWidth", round3(b.width - kTrackInset)},
           {"wheelDrop", kBusFloor - 0.5},
           {"maxEngineForce", b.engineForce},
           {"maxBrakeForce", round3(b.mass * 2.2)},
           {"maxSteerAngle", b.steer},
           {"maxSpeedKmh", b.maxSpeedKmh},
           {"fuel", fuel}});

    // The look, then the door's slide, its steps, and the cameras of the bus stop.
    Id door = rig.door = busLook(w, bus, b);
    // The leaf is found by its path, so the name must match the child made in busLook. Its open
    // pose is 0.6 m back and 0.05 m outwards.
    w.add(door, "Animator", {{"model", w.path(door) + "/Leaf"},
                             {"poses", Json::array({Json{{"flag", "Open"}, {"position", vec({0.05, 0, -0.6})}}})}});
    rig.doorInside = w.child(bus, "DoorInside");
    w.position(rig.doorInside, {b.width / 2 - 0.7, -0.45, 0.1});
    rig.doorStep = w.child(bus, "DoorStep");
    w.position(rig.doorStep, doorStepPoint(b));

    // Taken from the shared functions; a pose typed in here instead would leave stopShots checking
    // a different view.
    RigCamera pick = pickCamera(b), doorShot = doorCamera(b);
    rig.pickCam = w.child(bus, "PickCam");
    w.inactive(rig.pickCam).position(rig.pickCam, pick.position).rotation(rig.pickCam, pick.rotation);
    w.add(rig.pickCam, "Camera", {{"fieldOfView", 55}, {"depth", 1}});
    rig.doorCam = w.child(bus, "DoorCam");
    w.inactive(rig.doorCam).position(rig.doorCam, doorShot.position).rotation(rig.doorCam, doorShot.rotation);
    w.add(rig.doorCam, "Camera", {{"fieldOfView", 50}, {"depth", 1}});

    Id flap = rig.fuelFlap = w.child(bus, "FuelFlap");
    // On the side away from the door, 2 m ahead of the rear.
    w.position(flap, {-b.width / 2 - 0.03, 0.1, rear + 2});
    w.add(flap, "Animator", {{"enabled", false},
                             {"model", w.path(flap) + "/Flap"},
                             {"poses", Json::array({Json{{"flag", "Open"}, {"swing", 20}, {"rate", 1}}})}});
    box(w, flap, "Flap", {0, 0, 0}, {0.05, 0.35, 0.35}, "Chrome");
    return rig;
}

Id drivingControls(SceneWriter& w, const std::string& name) {
    Id id = w.root(name);
    w.add(id, "DrivingControls", Json::object());
    return id;
}

// A root of its own, unlike the stop cameras, which are children of the bus and move with it.
Id chaseCamera(SceneWriter& w, const std::string& name) {
    Id id = w.root(name);
    w.position(id, {0, 6, -14});
    w.add(id, "Camera", {{"fieldOfView", 60}, {"depth", 0}});
    w.add(id, "ChaseCamera", {{"distance", 15}, {"height", 5.5}});
    return id;
}

} // namespace scenekit
