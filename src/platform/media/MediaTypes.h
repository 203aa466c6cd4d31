#pragma once
#include "platform/scene/Fwd.h"

namespace rt {
// Registers the media components (renderers, cameras, lights, animators, audio sources) and the
// asset kinds scene files list (materials, clips, pictures).
void registerMediaTypes(TypeRegistry& r);
} // namespace rt
