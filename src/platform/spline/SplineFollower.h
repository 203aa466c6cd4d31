#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Fwd.h"

namespace rt {

// Drives its object along a smooth path (centripetal Catmull-Rom through the points' world
// positions, read at start), facing along the path, at a speed in metres per second of game
// time. It moves the object's transform each frame; a kinematic rigid body on the object follows
// in the next physics step with the speed of that motion, so what it meets is pushed for real.
// pause() holds it where it stands; resume() goes on from there. A path needs two points or
// more; with fewer, or a point missing, the follower says so in the log and stands still.
class SplineFollower : public Component {
public:
    std::vector<Ref<SceneObject>> points;
    bool closed = true;   // loop back to the first point; an open path stops at its end
    float speed = 8;
    float startDistance = 0;

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    float distance() const { return distance_; } // metres along the path
    float length() const;
    // The point of the path at a distance along it (wrapped on a closed path, clamped on an
    // open one) and the unit direction of the path there.
    Vec3 positionAt(float distance) const;
    Vec3 directionAt(float distance) const;

    void start() override;
    void update() override;
    static void describe(TypeBuilder<SplineFollower>& t);

private:
    float wrap(float d) const;
    // A segment's four control points and their knot values, as evaluate works them out.
    struct Segment {
        Vec3 p0, p1, p2, p3;
        float t1, t2, t3;
    };
    Segment segmentAt(size_t segment) const;
    Vec3 evaluate(size_t segment, float u) const;
    void place();

    bool paused_ = false;
    float distance_ = 0;
    std::vector<Vec3> knots_;  // the points' world positions at start
    std::vector<float> table_; // arc length at each sample, kSamples per segment, built at start
    // Every segment worked out once at start (three positions a frame each need one), for the
    // path as closed or open as it was then.
    std::vector<Segment> segments_;
    bool segmentsClosed_ = true;
};

} // namespace rt
