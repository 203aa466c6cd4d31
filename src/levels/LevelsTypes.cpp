#include "levels/LevelsTypes.h"

#include "levels/GameManager.h"
#include "platform/scene/TypeRegistry.h"

void registerLevelsTypes(rt::TypeRegistry& r) { r.add<GameManager>("GameManager"); }
