#pragma once
// Internal to the physics module: only its own sources (src/platform/physics/**.cpp) include it.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <array>
#include <cstdint>
#include <vector>

namespace rt {

// The settled objects near the short rays that are cast again and again a little further on
// (a wheel's ray, four a step). The broadphase keeps objects that have not moved for two steps
// in its second tree (btDbvtBroadphase's fixed set, the town's static boxes), where a ray walks
// some twenty-five nodes to reach the one box under a wheel. A corridor is a box around a
// ray, a few metres wider, with every leaf of that tree whose box meets it; a ray inside a
// corridor can reach no other leaf of the tree, so its leaves are all a ray there needs to
// look at.
//
// A corridor holds while the fixed set holds the same leaves. Bullet changes the set only by
// adding a leaf (which becomes the head of the set's list: Bullet puts an object there after
// two steps without moving) or taking one away (it moved, or it went), and the boxes of its
// leaves never change while they are in it. Between two looks no leaf can both leave and come
// back (that takes two of Bullet's steps), so the list's head and the number of leaves tell
// any change, provided the looks come at least once a step: a look after a longer pause (or
// the first) starts afresh.
class RayCorridors {
public:
    // The fixed set's leaves that a ray within lo..hi can reach, in no particular order; null
    // when there are too many to be worth it (walk the tree instead). `steps` counts the
    // world's steps begun. The list stays valid until the next call.
    const std::vector<const btDbvtProxy*>* settledNear(const btDbvtBroadphase& broadphase, uint64_t steps,
                                                       const btVector3& lo, const btVector3& hi);

    int corridorsMade() const { return made_; }

    // How far a corridor reaches beyond the ray it was made for, and how far inside its edges a
    // ray must keep: far more than the rounding of a ray's test against a box (under a
    // millimetre at 5 km from the origin).
    static constexpr btScalar kReach = 2.5f;
    static constexpr btScalar kSlack = 0.25f;
    static constexpr size_t kMostLeaves = 24;

private:
    struct Corridor {
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
        std::vector<const btDbvtProxy*> leaves;
        bool crowded = false; // more leaves than kMostLeaves: the walk is as quick
        bool made = false;
        uint64_t lastUse = 0;
    };
    void forgetAll();

    std::array<Corridor, 8> corridors_{};
    // What the fixed set looked like at the last look.
    const btDbvtProxy* head_ = nullptr;
    int leaves_ = -1;
    uint64_t steps_ = 0;
    uint64_t uses_ = 0;
    int made_ = 0;
};

} // namespace rt
