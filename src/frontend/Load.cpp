/*
 * Hands its own wait and scene position to StartLoadingScreen when enabled.
 */
#include "frontend/Load.h"

#include "frontend/LoadingScreen.h"

void Load::enabled() { StartLoadingScreen(*this, kWait, kBuildIndex); }
