/*
 * Registers the three route component classes with the type registry, each under a string equal to
 * its class name.
 */
#include "route/RouteTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "route/CheckPointManager.h"
#include "route/CollVoices.h"
#include "route/MyPathManager.h"

void registerRouteTypes(rt::TypeRegistry& r) {
    r.add<CollVoices>("CollVoices");
    r.add<MyPathManager>("MyPathManager");
    r.add<CheckPointManager>("CheckPointManager");
}
