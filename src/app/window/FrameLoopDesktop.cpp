/*
 * Blocks the caller, stepping the game until it ends.
 */
#include "app/window/FrameLoop.h"

namespace window {

int FrameLoop::run(std::unique_ptr<GameWindow> game) {
    // Skips finish(), since a failed start may leave no session.
    if (std::optional<int> failed = game->start()) return *failed;
    while (game->step()) {
    }
    return game->finish();
}

} // namespace window
