#pragma once
// World geometry for checks on a laid-out scene: an object's frame (where it stands and how it
// is turned, composed down the tree the way the runtime composes transforms) and boxes in the
// world with the two tests the sight checks need.
#include "kit/SceneWriter.h"

namespace scenekit {

V3 operator+(V3 a, V3 b);
V3 operator-(V3 a, V3 b);
V3 operator*(V3 a, double s);
double dot(V3 a, V3 b);

// An origin and three unit axes: local (x, y, z) is origin + x axes[0] + y axes[1] + z axes[2].
struct Frame {
    V3 origin;
    V3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    // A frame at `position`, turned by Euler angles in degrees as scene files give them:
    // yaw about Y, then pitch about X, then roll about Z (positive pitch looks down).
    static Frame at(V3 position, V3 eulerDegrees = {});
    // The frame of a child placed at `local` in this one.
    Frame then(const Frame& local) const;
    V3 point(V3 local) const;
    V3 direction(V3 local) const;
};

// A box in the world: centre, three unit axes and the half extents along them.
struct Box {
    V3 centre;
    V3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    V3 half;

    // The box of full size `size` centred at `centre` of a frame, with the frame's axes.
    static Box in(const Frame& f, V3 centre, V3 size);
    // An upright box of full size `size` at a world point, turned by `yaw` degrees about +Y.
    static Box upright(V3 centre, V3 size, double yaw = 0);

    // Whether the segment from a to b passes through the inside of the box (grazing a face
    // does not count).
    bool crosses(V3 a, V3 b) const;
    // Whether the two boxes share some inside (separating axis test).
    bool overlaps(const Box& o) const;
    // The world-aligned bounds, as the smallest and largest corner.
    void bounds(V3& lo, V3& hi) const;
};

} // namespace scenekit
