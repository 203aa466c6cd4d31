/*
 * Gates its button by the coins row, whose unlock key is LevelsUnlocked2, not the other modes'
 * keys.
 */
#include "frontend/LevelUnlock2.h"

#include "frontend/LevelButtonGate.h"
#include "frontend/Modes.h"
#include "platform/scene/TypeRegistry.h"

void LevelUnlock2::start() { UnlockLevelButton(*this, Modes::Coins(), nam, levelnum); }

void LevelUnlock2::describe(rt::TypeBuilder<LevelUnlock2>& t) { t.field("Locked", &LevelUnlock2::Locked); }
