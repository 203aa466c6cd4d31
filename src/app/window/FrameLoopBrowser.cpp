#include "app/window/FrameLoop.h"

#include <emscripten.h>

namespace window {

namespace {

// The running game; the page has one.
GameWindow* running = nullptr;

void end(int code) {
    // The game goes first (its GL objects, the saved progress), then the program, so the page
    // hears the exit code (Module.onExit).
    delete running;
    running = nullptr;
    emscripten_force_exit(code);
}

void animationFrame() {
    if (running->step()) return;
    emscripten_cancel_main_loop();
    end(running->finish());
}

} // namespace

// The page calls this when it goes out of sight or is closed (page.js: visibilitychange,
// pagehide): the frames stop there, so the game pauses and saves now.
extern "C" EMSCRIPTEN_KEEPALIVE void busgame_page_hidden() {
    if (running) running->hidden();
}

int FrameLoop::run(std::unique_ptr<GameWindow> game) {
    running = game.release();
    if (std::optional<int> failed = running->start()) {
        end(*failed);
        return *failed;
    }
    // One frame per animation frame. This call does not return: it unwinds main (the game is on
    // the heap, nothing on the stack needs it) and leaves the runtime to the page's frames.
    emscripten_set_main_loop(animationFrame, 0, 1);
    return 0;
}

} // namespace window
