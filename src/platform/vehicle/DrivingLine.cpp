#include "platform/vehicle/DrivingLine.h"

#include <algorithm>

#include "platform/scene/TypeRegistry.h"

namespace rt {

size_t DrivingLine::nearest(const Vec3& p, size_t from, size_t window) const {
    size_t best = std::min(from, points.empty() ? 0 : points.size() - 1);
    float bestD = 1e30f;
    for (size_t i = from; i < points.size() && i < from + window; ++i) {
        Vec3 d = points[i] - p;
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
    float l = 0;
    for (size_t k = i + 1; k <= j && k < points.size(); ++k) l += Vec3::distance(points[k - 1], points[k]);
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
