#pragma once

namespace rt {
class TypeRegistry;
}

// The front end's component types, under the names the scene files use.
void registerFrontendTypes(rt::TypeRegistry& r);
