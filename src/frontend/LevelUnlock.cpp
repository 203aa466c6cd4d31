/*
 * On start, hands the route mode's row to the shared gate, with nam and levelnum by reference.
 */
#include "frontend/LevelUnlock.h"

#include "frontend/LevelButtonGate.h"
#include "frontend/Modes.h"
#include "platform/scene/TypeRegistry.h"

void LevelUnlock::start() { UnlockLevelButton(*this, Modes::Route(), nam, levelnum); }

void LevelUnlock::describe(rt::TypeBuilder<LevelUnlock>& t) { t.field("Locked", &LevelUnlock::Locked); }
