#pragma once
#include "platform/core/Fwd.h"

namespace rt {

// A runtime-wide service with frame hooks (the physics world, the audio output). Created on
// first use through Runtime::system<T>(), lives as long as the runtime.
class System {
public:
    virtual ~System() = default;
    // Phase 2: one fixed step of game time (runs 0..n times per frame).
    virtual void fixedStep(double dt) {}
    // After all frame phases, before the end-of-frame work.
    virtual void frameEnd() {}
    // After a scene has been unloaded and before the next one wakes.
    virtual void sceneUnloaded() {}
};

} // namespace rt
