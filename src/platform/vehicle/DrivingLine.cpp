/*
 * Answers two queries about a line of points: which point ahead is nearest, and how long a stretch
 * is. Lengths come from cached legs, which lengthBetween() checks against the current points
 * before use.
 */
#include "platform/vehicle/DrivingLine.h"

#include <algorithm>
#include <cstring>

#include "platform/scene/TypeRegistry.h"

namespace rt {

size_t DrivingLine::nearest(const Vec3& p, size_t from, size_t window) const {
    // A start beyond the end yields the last index, and an empty line yields 0.
    size_t best = std::min(from, points.empty() ? 0 : points.size() - 1);
    float bestD = 1e30f;
    for (size_t i = from; i < points.size() && i < from + window; ++i) {
        Vec3 d = points[i] - p;
        // Height is ignored here, whereas leg lengths include it.
        d.y = 0;
        float dd = d.lengthSquared();
        if (dd < bestD) {
            bestD = dd;
            best = i;
        }
    }
    return best;
}

float DrivingLine::lengthBetween(size_t i, size_t j) const {
    size_t end = std::min(j, points.empty() ? 0 : points.size() - 1);
    if (i >= end) return 0;
    static_assert(sizeof(Vec3) == 3 * sizeof(float));
    // The size test must come first, as it keeps memcmp inside measured_. Only points i to end are
    // compared, since the legs summed below depend on no others.
    if (measured_.size() != points.size() ||
        std::memcmp(&points[i], &measured_[i], (end - i + 1) * sizeof(Vec3)) != 0) {
        measured_ = points;
        legs_.assign(points.size(), 0);
        for (size_t k = 1; k < points.size(); ++k) legs_[k] = Vec3::distance(points[k - 1], points[k]);
        sumFrom_ = sumTo_ = 0;
    }
    if (i == sumFrom_ && end == sumTo_) return sum_;
    float l = 0;
    for (size_t k = i + 1; k <= end; ++k) l += legs_[k];
    // Single legs are not cached, so a short query does not displace the long sum.
    if (end - i > 1) {
        sumFrom_ = i;
        sumTo_ = end;
        sum_ = l;
    }
    return l;
}

void DrivingLine::describe(TypeBuilder<DrivingLine>& t) {
    t.field("points", &DrivingLine::points);
    t.field("cruiseKmh", &DrivingLine::cruiseKmh);
    t.field("cornerKmh", &DrivingLine::cornerKmh);
    t.field("startButtons", &DrivingLine::startButtons);
    t.field("clickWhenShown", &DrivingLine::clickWhenShown);
    t.field("engineOffWhenShown", &DrivingLine::engineOffWhenShown);
    t.field("startsEngine", &DrivingLine::startsEngine);
}

} // namespace rt
