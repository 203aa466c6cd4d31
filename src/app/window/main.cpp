// busgame: the bus game in a window, with keyboard, mouse, gamepad and sound. It boots like the
// headless runner (same options, see --help) and can write a screenshot of a chosen frame for
// tests and tools. See docs/window.md; in a browser the page's URL query gives the options
// (docs/web.md).
#include <iostream>

#include "app/shell/Options.h"
#include "app/window/Backends.h"
#include "app/window/FrameLoop.h"
#include "app/window/GameWindow.h"

int main(int argc, char** argv) {
    shell::Options options;
    try {
        options = shell::Options::parse(argc, argv, shell::Options::Program::Window);
    } catch (const shell::UsageError& e) {
        std::cerr << "busgame: " << e.what() << " (see busgame --help)\n";
        return window::GameWindow::BadInput;
    }
    if (options.help) {
        std::cout << shell::Options::usage(shell::Options::Program::Window);
        return 0;
    }
    return window::FrameLoop::run(std::make_unique<window::GameWindow>(options, window::Backends::forThisSystem()));
}
