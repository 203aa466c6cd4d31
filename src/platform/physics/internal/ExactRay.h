#pragma once
// Internal to the physics module: only its own sources (src/platform/physics/**.cpp) include it.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <cstdint>

class btDbvtBroadphase;

namespace rt {

class RayCorridors;

// The nearest hit of a ray, with the compound child it hit.
class ExactRayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    ExactRayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;

    int childIndex = -1; // the compound child hit, -1 when the object has a single shape
    int testedChild = -1; // set while a compound child is being tested
};

// Casts like btCollisionWorld::rayTest, but hits boxes exactly. Bullet casts rays against
// convex shapes iteratively, to a precision relative to the shape's size: on a 3 km ground box
// it misses now and then and hits up to 30 cm high, enough to drop a wheel or float a bus. The
// ground of every level is made of boxes; other shapes keep Bullet's cast.
// With corridors (a wheel's ray, cast again each step a little further on), the settled
// objects' tree is not walked: the corridor's leaves are tested instead, which gives the same
// hit whenever one leaf is the nearest; when two leaves are equally near (the walk's order
// decides) or a leaf there is not made of boxes, the tree is walked. `steps` counts the
// world's steps begun (see RayCorridors).
void rayTestExact(const btCollisionWorld& world, const btVector3& from, const btVector3& to, ExactRayCallback& cb,
                  RayCorridors* corridors = nullptr, uint64_t steps = 0);

// What btDbvtBroadphase::rayTest does for a ray from `from` (given by the callback's direction,
// signs and length, as Bullet takes them): the same leaves reach cb.process in the same order
// -- the order decides between equally near hits -- with fewer instructions.
void walkBroadphase(const btDbvtBroadphase& broadphase, const btVector3& from, btBroadphaseRayCallback& cb);

} // namespace rt
