/*
 * Cleans a copy of a collider's surface settings, passing its other fields through unchanged.
 */
#include "platform/physics/ColliderDef.h"

#include <algorithm>
#include <cmath>

namespace rt {

ColliderDef sanitised(const ColliderDef& d) {
    const ColliderDef defaults;
    auto finiteOr = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    ColliderDef s = d;
    s.friction = std::max(0.f, finiteOr(d.friction, defaults.friction));
    // The finite check comes first because clamp would let NaN through; 1.5 becomes 1.
    s.restitution = std::clamp(finiteOr(d.restitution, defaults.restitution), 0.f, 1.f);
    return s;
}

} // namespace rt
