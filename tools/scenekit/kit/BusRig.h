#pragma once
// The player's bus as every mode builds it: a rigid body with its collider and raycast vehicle
// controller, dressed by its model (docs/models.md: the body, four wheels that the vehicle kit
// turns, the passenger door leaf that its Animator slides), the door's steps, the bus-stop
// cameras and the fuel flap. Also the two scene roots a drivable bus needs:
// the driving controls it reads and the chase camera that follows it.
//
// The bus's origin is at its front door, on the centre of its width, kBusFloor above the ground:
// every bus then stops with its door at the same place of a bus stop, whatever its size.
#include <string>

#include "kit/Boxes.h"
#include "kit/SceneWriter.h"

namespace scenekit {

using Id = SceneWriter::Id;

inline constexpr double kBusFloor = 1.0; // bus origin above the ground at rest
inline constexpr double kBusFront = 1.3; // the bus's front ahead of its origin
// The passenger door's leaf in every bus model, about the door's place: its size and its
// centre's height.
inline constexpr V3 kDoorLeafSize{0.06, 2.0, 1.1};
inline constexpr double kDoorLeafLift = 0.3;

// One bus of a description; every mode's description lists its buses with these keys.
struct BusSpec {
    std::string name;
    std::string model; // the file under assets/models, without ".glb"
    double length = 12, width = 2.55, height = 3.1, mass = 11000;
    double engineForce = 40000, maxSpeedKmh = 70, steer = 34, wheelBase = 6;

    // Throws when a key is missing or has the wrong kind.
    static BusSpec fromJson(const Json& j);
};

// The parts of a rig that game components refer to.
struct BusRig {
    Id bus = -1;
    Id door = -1;       // its Animator opens the leaf
    Id doorInside = -1; // where boarding passengers walk to, and leaving ones start
    Id doorStep = -1;   // on the ground by the door
    Id pickCam = -1, doorCam = -1; // inactive cameras for the stop's cut-aways
    Id fuelFlap = -1;   // its Animator swings the flap while refuelling
};

// A bus root object `name`, tagged "Player" and inactive (the game wakes the one chosen),
// dressed by its model in the model's own paint (Chrome of the palette for the fuel flap),
// driven by the DrivingControls of `controls`, with `fuel` in the tank.
BusRig busRig(SceneWriter& w, const std::string& name, const BusSpec& shape, Id controls, int fuel = 100);
// The body, wheels and door leaf of a bus's model under `bus`, as busRig places them (the door
// leaf as "Door/Leaf", at the door's place). Returns the door.
Id busLook(SceneWriter& w, Id bus, const BusSpec& shape);

// Where a stop camera of the rig stands and how it is turned, in the bus's frame.
struct RigCamera {
    V3 position, rotation;
};
// The pick camera looks back along the door side from ahead of the door and out on the pavement;
// the door camera looks at the door from close by.
RigCamera pickCamera(const BusSpec& shape);
RigCamera doorCamera(const BusSpec& shape);
// What those cameras show, as boxes of the bus's frame `bus`: the door side of the body, front to
// back and bottom to roof, for the pick camera; the door with the step in front of it, from
// kShotFloor above the ground, for the door camera. The pavement the passengers cross is the
// mode's to add.
Box doorSide(const BusSpec& shape, const Frame& bus);
Box doorway(const BusSpec& shape, const Frame& bus);
// Where a boarding passenger steps up, in the bus's frame.
V3 doorStepPoint(const BusSpec& shape);
// Shots are about what stands above the kerbs: their subjects start this high above the ground,
// so road, pavement and kerb pieces never come between a stop camera and its subject.
inline constexpr double kShotFloor = 0.3;

// A root object with the DrivingControls buses read their input from.
Id drivingControls(SceneWriter& w, const std::string& name);
// A root camera that follows the active bus from behind.
Id chaseCamera(SceneWriter& w, const std::string& name);

} // namespace scenekit
