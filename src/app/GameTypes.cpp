/*
 * Fills one registry by calling each module's own registration function, the runtime's five first
 * and then the game's eight. A new component type in one of these modules is added in that
 * module's function; only a new module needs a line here.
 */
#include "app/GameTypes.h"

#include "actors/ActorsTypes.h"
#include "ads/AdsTypes.h"
#include "audio/AudioTypes.h"
#include "app/demo/DemoTypes.h"
#include "frontend/FrontendTypes.h"
#include "levels/HurdleTypes.h"
#include "levels/LevelsTypes.h"
#include "platform/media/MediaTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/spline/SplineTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicle/VehicleTypes.h"
#include "route/RouteTypes.h"

void registerAllTypes(rt::TypeRegistry& r) {
    rt::registerMediaTypes(r);
    rt::registerUiTypes(r);
    rt::registerPhysicsTypes(r);
    rt::registerVehicleTypes(r);
    rt::registerSplineTypes(r);
    registerFrontendTypes(r);
    registerLevelsTypes(r);
    registerHurdleTypes(r);
    registerRouteTypes(r);
    registerActorsTypes(r);
    registerAdsTypes(r);
    registerAudioTypes(r);
    registerDemoTypes(r);
}
