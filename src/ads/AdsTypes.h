#pragma once
#include "platform/scene/Fwd.h"

// The advertising components, under the names the scene files use.
void registerAdsTypes(rt::TypeRegistry& r);
