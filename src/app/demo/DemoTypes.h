#pragma once
#include "platform/scene/Fwd.h"

// The demo scene's components (DemoSpinner, DemoBeacon).
void registerDemoTypes(rt::TypeRegistry& r);
