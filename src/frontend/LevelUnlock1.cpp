/*
 * Gates its button by the hurdle row, so LevelsUnlocked1 decides, apart from the other modes'
 * progress.
 */
#include "frontend/LevelUnlock1.h"

#include "frontend/LevelButtonGate.h"
#include "frontend/Modes.h"
#include "platform/scene/TypeRegistry.h"

void LevelUnlock1::start() { UnlockLevelButton(*this, Modes::Hurdle(), nam, levelnum); }

void LevelUnlock1::describe(rt::TypeBuilder<LevelUnlock1>& t) { t.field("Locked", &LevelUnlock1::Locked); }
