/*
 * Sets the active scene's sky, then traces the material's name if tracing is on.
 */
#include "platform/media/SkyMaterial.h"

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/media/Material.h"

namespace rt {

void setSkyMaterial(Runtime& rt, Material& m) {
    rt.activeScene().setSkyMaterial(&m);
    if (rt.trace().on()) rt.trace().event("sky", {{"material", m.name()}});
}

} // namespace rt
