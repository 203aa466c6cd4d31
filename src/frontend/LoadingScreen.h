#pragma once
// What the two loading screens share: normal speed at once, then a scene of the list after a
// wait of game time.
#include "platform/core/Component.h"

rt::Sequence LoadAfter(rt::Component& screen, double gameSeconds, int buildIndex);
void StartLoadingScreen(rt::Component& screen, double gameSeconds, int buildIndex);
