/*
 * Registers the music player under the name scene files use.
 */
#include "audio/AudioTypes.h"

#include "audio/AudioManagerBG.h"
#include "platform/scene/TypeRegistry.h"

void registerAudioTypes(rt::TypeRegistry& r) { r.add<AudioManagerBG>("AudioManagerBG"); }
