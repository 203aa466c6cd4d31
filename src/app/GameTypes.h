#pragma once
#include "platform/scene/Fwd.h"

// Registers every component type a scene file may name: the runtime's and the game's.
void registerAllTypes(rt::TypeRegistry& r);
