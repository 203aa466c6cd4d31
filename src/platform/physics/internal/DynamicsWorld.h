#pragma once
// Internal to the physics module: only its own sources (src/platform/physics/**.cpp) include it.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace rt {

// Bullet's discrete dynamics world, less the work it does again and again for bodies at rest
// and for a town of static objects.
//
// Still bodies. Before each step Bullet damps every dynamic body's velocity and predicts its
// next pose from it, asleep or not. For a body with no velocity at all both come out as they
// went in: the damping leaves a zero velocity zero, and the prediction is a function of the
// body's pose alone. So once a still body has been predicted, the world keeps its pose and the
// prediction, and as long as the body's pose and prediction are bit for bit those and its
// velocity is still zero, the step leaves them as they are: the same transforms and velocities
// as Bullet's own loop, without its work.
//
// Predictive contacts. Bullet predicts every awake dynamic body's pose a second time each step
// and throws the prediction away unless the body sweeps for continuous collision (a motion
// threshold that is not zero); only those are predicted.
//
// The passes over every object. Bullet walks all its collision objects each step twice: to
// refresh the box of every active one and to save the pose of every kinematic body. The world
// walks lists of its own instead, in the order of Bullet's array: the objects that are not
// static and asleep, and the kinematic bodies. The lists are made again after any object comes
// or goes. What they rely on, and what Bullet itself never does: an object in the world does
// not become kinematic, and a static object asleep does not wake, unless it is taken out and
// put back (or `objectsChanged()` is called). A debug build checks it every step.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                            int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

    // An object's static or kinematic flag, or a static object's activation state, was changed
    // while it is in the world.
    void objectsChanged() { listsStale_ = true; }

    // How many bodies the last step left out of the prediction (for tests and benches).
    int lastStillBodies() const { return lastStill_; }
    // How many of Bullet's steps have begun.
    uint64_t stepsBegun() const { return stepsBegun_; }
    // How many times the lists of objects were made (for tests and benches).
    uint64_t listsMade() const { return listsMade_; }

protected:
    void internalSingleStepSimulation(btScalar timeStep) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;

private:
    // A still body's pose and the prediction Bullet made from it, by its place in
    // m_nonStaticRigidBodies (a body that moves place is predicted again once).
    struct Still {
        const btRigidBody* body = nullptr;
        btTransform pose;
        btTransform predicted;
    };
    void makeLists();
    void checkLists() const;

    std::vector<Still> still_;
    int lastStill_ = 0;
    uint64_t stepsBegun_ = 0;

    // In the order of m_collisionObjects.
    std::vector<btCollisionObject*> refreshed_; // every object but the static ones asleep
    std::vector<btRigidBody*> kinematic_;
    bool listsStale_ = true;
    uint64_t listsMade_ = 0;
};

} // namespace rt
