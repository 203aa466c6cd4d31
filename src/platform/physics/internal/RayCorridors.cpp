/*
 * Finds the settled leaves near a ray from a few cached boxes, searching the tree only when none
 * of them holds the ray. settledNear first drops boxes the tree may have outdated, then looks for
 * a match, and otherwise refills one slot through Collect. The returned list lives in that slot.
 */
#include "platform/physics/internal/RayCorridors.h"

#include <cmath>

namespace rt {

namespace {

struct Collect : btDbvt::ICollide {
    explicit Collect(std::vector<const btDbvtProxy*>& out) : out_(out) {}
    void Process(const btDbvtNode* leaf) override { out_.push_back(static_cast<const btDbvtProxy*>(leaf->data)); }
    std::vector<const btDbvtProxy*>& out_;
};

bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

} // namespace

void RayCorridors::forgetAll() {
    for (Corridor& c : corridors_) c.made = false;
}

const std::vector<const btDbvtProxy*>* RayCorridors::settledNear(const btDbvtBroadphase& broadphase, uint64_t steps,
                                                                 const btVector3& lo, const btVector3& hi) {
    const btDbvt& fixed = broadphase.m_sets[1];
    const btDbvtProxy* head = broadphase.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    // With steps_ at 7, only 7 or 8 keeps the corridors; 9 or 6 drops them.
    if (head != head_ || fixed.m_leaves != leaves_ || steps < steps_ || steps > steps_ + 1) {
        forgetAll();
        head_ = head;
        leaves_ = fixed.m_leaves;
    }
    steps_ = steps;
    // A NaN bound would fail every containment test and evict a good corridor on each call.
    if (!finite(lo) || !finite(hi)) return nullptr;

    const btVector3 slack(kSlack, kSlack, kSlack);
    const btVector3 inLo = lo - slack, inHi = hi + slack;
    Corridor* oldest = &corridors_[0];
    for (Corridor& c : corridors_) {
        // With 2.5 reach and 0.25 slack, a ray can drift 2.25 before a rebuild.
        if (c.made && c.lo.x() <= inLo.x() && c.lo.y() <= inLo.y() && c.lo.z() <= inLo.z() && inHi.x() <= c.hi.x() &&
            inHi.y() <= c.hi.y() && inHi.z() <= c.hi.z()) {
            c.lastUse = ++uses_;
            return c.crowded ? nullptr : &c.leaves;
        }
        // An unmade slot is taken before any made one.
        if (!c.made || (oldest->made && c.lastUse < oldest->lastUse)) oldest = &c;
    }

    Corridor& c = *oldest;
    const btVector3 reach(kReach, kReach, kReach);
    c.lo = lo - reach;
    c.hi = hi + reach;
    c.leaves.clear();
    if (fixed.m_root) {
        Collect collect(c.leaves);
        fixed.collideTV(fixed.m_root, btDbvtVolume::FromMM(c.lo, c.hi), collect);
    }
    // Crowded corridors stay cached too, so later rays inside get null without another search.
    c.crowded = c.leaves.size() > kMostLeaves;
    c.made = true;
    c.lastUse = ++uses_;
    ++made_;
    return c.crowded ? nullptr : &c.leaves;
}

} // namespace rt
