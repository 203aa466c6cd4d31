/*
 * Registers the front end's components with the type registry, each under its class name. Scene
 * files refer to these strings, so changing one breaks the scenes that use it, while a class can
 * be renamed alone.
 */
#include "frontend/FrontendTypes.h"

#include "frontend/BusStats.h"
#include "frontend/GarageCard.h"
#include "frontend/GarageLook.h"
#include "frontend/LevelUnlock.h"
#include "frontend/LevelUnlock1.h"
#include "frontend/LevelUnlock2.h"
#include "frontend/Load.h"
#include "frontend/Load1.h"
#include "frontend/MenuManager.h"
#include "platform/scene/TypeRegistry.h"

void registerFrontendTypes(rt::TypeRegistry& r) {
    r.add<MenuManager>("MenuManager");
    r.add<BusStats>("BusStats");
    r.add<GarageCard>("GarageCard");
    r.add<GarageLook>("GarageLook");
    r.add<LevelUnlock>("LevelUnlock");
    r.add<LevelUnlock1>("LevelUnlock1");
    r.add<LevelUnlock2>("LevelUnlock2");
    r.add<Load>("Load");
    r.add<Load1>("Load1");
}
