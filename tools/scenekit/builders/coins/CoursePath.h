#pragma once
// A level's road as a centre line sampled every metre: the pose (place and heading) at any
// distance from the start, and the points of the driving line.
#include <vector>

#include "CoinLevels.h"

namespace scenekit::coins {

struct Pose {
    double x = 0, z = 0, yaw = 0; // yaw in degrees, 0 along +Z, positive to the right
    // A point `lateral` metres to the right of the centre line, `y` above the ground.
    V3 at(double lateral, double y = 0) const;
};

class CoursePath {
public:
    explicit CoursePath(const std::vector<Segment>& path);
    double length() const { return double(samples_.size() - 1); }
    // The pose `s` metres along; throws std::runtime_error past either end.
    Pose at(double s) const;

private:
    std::vector<Pose> samples_;
};

} // namespace scenekit::coins
