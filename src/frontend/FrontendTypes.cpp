#include "frontend/FrontendTypes.h"

#include "frontend/MenuManager.h"
#include "platform/scene/TypeRegistry.h"

void registerFrontendTypes(rt::TypeRegistry& r) { r.add<MenuManager>("MenuManager"); }
