#pragma once
// What the three level-button classes share: on start, a level button reads its level index
// from its own object's name and is pressable only when its mode's unlock key has reached it.
// Its "Best" label, where it has one, shows the level's saved best, or nothing before one.
#include <string>

#include "platform/core/Component.h"

struct Mode;

// Returns the level index read from the button's object name (-1 when the name is not a
// decimal number, which leaves the button locked rather than guessing a level).
int UnlockLevelButton(rt::Component& button, const Mode& mode, std::string& nam, int& levelnum);
