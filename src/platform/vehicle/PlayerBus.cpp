#include "platform/vehicle/PlayerBus.h"

#include "platform/core/Runtime.h"
#include "platform/core/Tags.h"
#include "platform/vehicle/VehicleController.h"

namespace rt {

VehicleController* PlayerBus::find(Runtime& rt) {
    const Scene* scene = &rt.activeScene();
    // A bus can only come into the scene by starting to run (attached, enabled or activated),
    // so a walk is due only after a vehicle did (not any component: a level starts components
    // all the time, and each walk of a town took longer than a frame's physics). Every bus is
    // kept: a tag may change later.
    if (scene != scene_ || VehicleController::startsRunning() != starts_) {
        scene_ = scene;
        starts_ = VehicleController::startsRunning();
        candidates_.clear();
        rt.activeScene().forEachObject([&](SceneObject& o) {
            for (VehicleController* v : o.getComponents<VehicleController>()) candidates_.emplace_back(v);
        });
    }
    for (auto& v : candidates_)
        if (v.alive() && v->object().activeInHierarchy() && v->object().compareTag(kPlayerTag) && v->running())
            return v.get();
    return nullptr;
}

} // namespace rt
