#pragma once
#include "platform/scene/Fwd.h"

// Registers the world actors' components: the passenger walkers, the traffic vehicle, the
// falling rocks and the orbit camera.
void registerActorsTypes(rt::TypeRegistry& r);
