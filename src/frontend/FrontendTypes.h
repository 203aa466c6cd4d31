#pragma once
#include "platform/scene/Fwd.h"

// The front end's component types, under the names the scene files use.
void registerFrontendTypes(rt::TypeRegistry& r);
