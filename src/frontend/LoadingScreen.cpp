#include "frontend/LoadingScreen.h"

#include "platform/core/Runtime.h"

rt::Sequence LoadAfter(rt::Component& screen, double gameSeconds, int buildIndex) {
    co_await rt::Wait::game(gameSeconds);
    screen.runtime().requestLoad(buildIndex);
}

void StartLoadingScreen(rt::Component& screen, double gameSeconds, int buildIndex) {
    // A screen enabled while the game is paused would otherwise wait for ever.
    screen.runtime().setTimeScale(1);
    screen.startSequence(LoadAfter(screen, gameSeconds, buildIndex));
}
