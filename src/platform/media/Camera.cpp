/*
 * Chooses the view by scanning the active and persistent scenes afresh on each call, so no current
 * camera is stored. The result is null when no camera is running.
 */
#include "platform/media/Camera.h"

#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

Camera* Camera::current(Runtime& rt) {
    Camera* best = nullptr;
    // The persistent scene comes second and >= replaces an equal depth, so its camera wins a tie
    // with the active scene's.
    for (Scene* s : {&rt.activeScene(), &rt.persistentScene()})
        s->forEachObject([&](SceneObject& o) {
            if (!o.activeInHierarchy()) return;
            for (Camera* c : o.getComponents<Camera>())
                if (c->running() && (!best || c->depth >= best->depth)) best = c;
        });
    return best;
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearPlane", &Camera::nearPlane);
    t.field("farPlane", &Camera::farPlane);
    t.field("depth", &Camera::depth);
}

} // namespace rt
