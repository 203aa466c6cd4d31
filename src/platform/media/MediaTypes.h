#pragma once

namespace rt {
class TypeRegistry;
// Registers the media components (renderers, cameras, lights, animators, audio sources).
void registerMediaTypes(TypeRegistry& r);
} // namespace rt
