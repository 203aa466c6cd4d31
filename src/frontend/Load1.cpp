/*
 * Starts the shared loading sequence with this screen's own two constants.
 */
#include "frontend/Load1.h"

#include "frontend/LoadingScreen.h"

void Load1::enabled() { StartLoadingScreen(*this, kWait, kBuildIndex); }
