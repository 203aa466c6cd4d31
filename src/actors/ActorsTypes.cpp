/*
 * Binds each actor component class to a registry name, written as a separate string that does not
 * follow a class rename.
 */
#include "actors/ActorsTypes.h"

#include "actors/AI.h"
#include "actors/OrbitCamera.h"
#include "actors/PessengerAi.h"
#include "actors/RockFalling.h"
#include "actors/WayPointScript.h"
#include "platform/scene/TypeRegistry.h"

void registerActorsTypes(rt::TypeRegistry& r) {
    r.add<WayPointScript>("WayPointScript");
    r.add<PessengerAi>("PessengerAi");
    r.add<AI>("AI");
    r.add<RockFalling>("RockFalling");
    r.add<OrbitCamera>("OrbitCamera");
}
