#pragma once

namespace rt {
class TypeRegistry;
}

// The advertising components, under the names the scene files use.
void registerAdsTypes(rt::TypeRegistry& r);
