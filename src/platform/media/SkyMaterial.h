#pragma once
#include "platform/core/Fwd.h"
#include "platform/media/Fwd.h"

namespace rt {

// Makes `m` the running scene's sky. Game code that changes the sky during play calls this,
// so the change shows in the trace ("sky") as well as on screen.
void setSkyMaterial(Runtime& rt, Material& m);

} // namespace rt
