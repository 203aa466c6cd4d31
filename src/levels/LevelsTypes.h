#pragma once

namespace rt {
class TypeRegistry;
}

// The level controllers' component types, under the names the scene files use.
void registerLevelsTypes(rt::TypeRegistry& r);
