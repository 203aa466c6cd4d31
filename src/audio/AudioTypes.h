#pragma once
namespace rt {
class TypeRegistry;
}

// The audio folder's component types, under their scene-file names.
void registerAudioTypes(rt::TypeRegistry& r);
