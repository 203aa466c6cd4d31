#pragma once
// Whether a camera sees what it is placed to show. A view is where a camera stands and its
// subject: boxes around what the shot is about (a bus's door side, the pavement its passengers
// cross). A box blocks the view when it reaches into the subject, or when it crosses a sight
// line from the camera to any point of a lattice over the subject's faces; the lattice is fine
// enough (kSpacing) that a tree trunk cannot stand between two sight lines.
//
// Builders keep their scenery out of their cameras' shots with it, and tests check a written
// scene with it: placedBoxes() gives the boxes a scene's objects fill.
#include <functional>
#include <string>
#include <vector>

#include "kit/Boxes.h"
#include "kit/SceneWriter.h"

namespace scenekit {

struct CameraView {
    std::string camera; // names the shot in messages: the camera and where it stands
    V3 eye;
    std::vector<Box> subject;
};

class SightLines {
public:
    static constexpr double kSpacing = 0.25; // metres between neighbouring target points

    void add(const CameraView& view);
    const std::vector<CameraView>& views() const { return views_; }
    // The views (their `camera` names) that the box blocks.
    std::vector<std::string> blockedBy(const Box& box) const;

private:
    struct Targets {
        std::vector<V3> points;
        V3 lo, hi; // world bounds of the camera and its subject: boxes outside see nothing
    };
    std::vector<CameraView> views_;
    std::vector<Targets> targets_;
};

// A box that an object of a written scene fills, with the object's path.
struct PlacedBox {
    std::string path;
    Box box;
};

// The boxes of every drawn shape (Renderer) and every solid collider in a scene's object list,
// in world coordinates; spheres, cylinders and capsules count as their bounding boxes. Models
// are not among them (their extent is in their files): the builder that places one keeps it out
// of the shots with the boxes its piece stands for (treeBoxes). `skip`
// leaves out an object with everything under it (given its path and JSON). Throws
// std::runtime_error on an object with a scale, which no generated scene has.
std::vector<PlacedBox> placedBoxes(const Json& objects,
                                   const std::function<bool(const std::string&, const Json&)>& skip = {});

// An object's frame from its "position" and "rotation", in its parent's frame.
Frame frameOf(const Json& object, const Frame& parent = Frame{});

} // namespace scenekit
