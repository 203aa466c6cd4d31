#pragma once
#include "platform/scene/Fwd.h"

// The route missions' component types, under the names the scene files use.
void registerRouteTypes(rt::TypeRegistry& r);
