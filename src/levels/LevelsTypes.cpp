/*
 * Binds the names found in scene files to component classes, so a string changed here no longer
 * matches scenes that still use the old one.
 */
#include "levels/LevelsTypes.h"

#include "courses/CheckPointManager2.h"
#include "courses/CoinSpin.h"
#include "courses/FailZone.h"
#include "levels/GameManager.h"
#include "levels/GameManager2.h"
#include "platform/scene/TypeRegistry.h"

void registerLevelsTypes(rt::TypeRegistry& r) {
    r.add<GameManager>("GameManager");
    r.add<GameManager2>("GameManager2");
    r.add<CheckPointManager2>("CheckPointManager2");
    r.add<CoinSpin>("CoinSpin");
    r.add<FailZone>("FailZone");
}
