#pragma once

namespace rt {
class TypeRegistry;
}

// The route missions' component types, under the names the scene files use.
void registerRouteTypes(rt::TypeRegistry& r);
