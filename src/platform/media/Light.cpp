/*
 * Gives the type registry the light's four settings by name; no lighting is computed here.
 */
#include "platform/media/Light.h"

#include "platform/scene/TypeRegistry.h"

namespace rt {

void Light::describe(TypeBuilder<Light>& t) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("ambient", &Light::ambient);
    t.field("shadows", &Light::shadows);
}

} // namespace rt
