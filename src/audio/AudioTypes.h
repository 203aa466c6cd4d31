#pragma once
#include "platform/scene/Fwd.h"

// The audio folder's component types, under their scene-file names.
void registerAudioTypes(rt::TypeRegistry& r);
