#pragma once

namespace rt {
class TypeRegistry;
}

// Registers the world actors' components: the passenger walkers, the traffic vehicle, the
// falling rocks and the orbit camera.
void registerActorsTypes(rt::TypeRegistry& r);
