#pragma once
#include "platform/scene/Fwd.h"

// The level controllers' component types, under the names the scene files use.
void registerLevelsTypes(rt::TypeRegistry& r);
