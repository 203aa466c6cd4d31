// busgame: the bus game in a window, with keyboard, mouse, gamepad and sound. It boots like the
// headless runner (same options, see --help) and can write a screenshot of a chosen frame for
// tests and tools. See docs/window.md.
#include <iostream>
#include <string>

#include "app/shell/Options.h"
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
    // Options gives every run a step; only a --step on the command line makes the window's
    // frames fixed instead of measured.
    bool fixedStep = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--step" || a.rfind("--step=", 0) == 0) fixedStep = true;
    }
    window::GameWindow game(options, fixedStep);
    return game.run();
}
