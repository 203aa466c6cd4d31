#pragma once
#include <memory>

#include "app/window/GameWindow.h"

namespace window {

// Who calls the game's frames: a plain loop on the desktop (FrameLoopDesktop.cpp), the
// browser's animation frames in a page (FrameLoopBrowser.cpp), where nothing may block.
class FrameLoop {
public:
    // Starts the game and runs its frames to the end. The desktop returns the exit code; a
    // browser returns at once and ends the program with that code when the run is over.
    static int run(std::unique_ptr<GameWindow> game);
};

} // namespace window
