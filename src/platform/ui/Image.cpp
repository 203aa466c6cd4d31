/*
 * Swaps an image's picture and traces the new name if its scene is installed.
 */
#include "platform/ui/Image.h"

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace rt {

void Image::setPicture(Ref<Picture> p) {
    picture = std::move(p);
    const Scene* scene = object().scene();
    // The scene may be null, so it is tested first; a picture not alive traces an empty name.
    if (scene && scene->installed() && runtime().trace().on())
        runtime().trace().event("picture", {{"object", object().path()},
                                            {"picture", picture.alive() ? picture->name() : std::string()}});
}

} // namespace rt
