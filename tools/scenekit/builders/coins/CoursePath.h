#pragma once
// A level's road as a centre line sampled every metre: the pose (place and heading) at any
// distance from the start, and the points of the driving line.
#include <vector>

#include "CoinLevels.h"
#include "kit/CentreLine.h"

namespace scenekit::coins {

class CoursePath {
public:
    explicit CoursePath(const std::vector<Segment>& path);
    double length() const { return line_.length(); }
    // The pose `s` metres along (its heading follows the yaw walked); throws
    // std::runtime_error past either end.
    Pose at(double s) const;

private:
    // The whole metres walked along the segments, each with its yaw.
    static CentreLine walked(const std::vector<Segment>& path);

    CentreLine line_;
};

} // namespace scenekit::coins
