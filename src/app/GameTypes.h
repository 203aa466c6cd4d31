#pragma once

namespace rt {
class TypeRegistry;
}

// Registers every component type a scene file may name: the runtime's and the game's.
void registerAllTypes(rt::TypeRegistry& r);
