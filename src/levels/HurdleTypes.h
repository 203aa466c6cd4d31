#pragma once
#include "platform/scene/Fwd.h"

// The hurdle course's component types (its level controller and course handlers), under the
// names the scene files use.
void registerHurdleTypes(rt::TypeRegistry& r);
