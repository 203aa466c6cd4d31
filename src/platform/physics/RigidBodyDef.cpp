/*
 * Turns settings as given into a copy fit to simulate, replacing unusable values instead of
 * refusing them.
 */
#include "platform/physics/RigidBodyDef.h"

#include <algorithm>
#include <cmath>

namespace rt {

RigidBodyDef sanitised(const RigidBodyDef& d, std::vector<std::string>* problems) {
    RigidBodyDef s = d;
    if (!(std::isfinite(d.mass) && d.mass > 0)) {
        s.mass = 1;
        if (problems && !d.kinematic)
            problems->push_back("mass must be above 0 (got " + std::to_string(d.mass) + "); using 1");
    }
    // std::max alone would let infinity through, hence the finite check.
    auto drag = [](float v) { return std::isfinite(v) ? std::max(0.f, v) : 0.f; };
    s.drag = drag(d.drag);
    s.angularDrag = drag(d.angularDrag);
    s.frozenAxes.bits &= RigidBodyDef::FreezeAll;
    return s;
}

} // namespace rt
