#pragma once
// The game in a window: boots like the headless runner (shell::Session), then runs frames of
// measured length (or fixed ones for --step and --screenshot) until the window closes, the game
// quits, the script stops or --seconds pass:
//   1 window events -> driving input, button keys and clicks (script and autopilot as in the
//     runner; with a script the script drives and the player's keys only work the UI)
//   2 Runtime::frame
//   3 sound follows the sources, the scene and the UI are drawn, the frame is shown
// With --screenshot the frame at --at seconds (or the last one) goes to a PNG instead of the
// screen and the program exits 0.
// The frames are driven from outside (FrameLoop): a desktop loop calls step() until it says the
// run is over, a browser calls it once per animation frame.
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/Options.h"
#include "app/window/Backends.h"
#include "platform/render/window/Fwd.h"

namespace window {

class GameWindow {
public:
    // Exit codes, as the runner's where they mean the same.
    enum Code { Ok = 0, CheckFailed = 1, BadInput = 2, Fatal = 3 };

    // Frames are options.step seconds long when --step or --screenshot is given, else measured.
    GameWindow(shell::Options options, Backends backends);
    ~GameWindow();

    // Opens everything; an exit code when the run cannot start, nothing when frames may follow.
    std::optional<int> start();
    // One frame; false when the run is over (then finish()).
    bool step();
    // After the last frame: the screenshot, settings and saved progress; the exit code.
    int finish();
    // The page went out of sight (another app, the tab hidden or closed): a level's "Pause"
    // button is pressed for the next frame and the saved progress and settings are written now.
    void hidden();

    static std::string needsDisplayMessage(const std::string& why);

private:
    struct Parts;
    bool frame();
    void applySettings(const rt::Settings& before);
    // High or Low drawing from --graphics or the settings (`fromPanel`: the settings alone).
    void chooseQuality(bool fromPanel);
    // The settings the runtime follows (the sound's levels, the driving view), from the player's.
    void shareSettings();
    // What the game changed of them (the menu's Music On/Off) back into the player's settings.
    void followGame();
    // The phone's wheel angle now (TiltSteering), when the tilt sensor has a reading.
    std::optional<float> wheelAngle() const;
    // Surface pixels a CSS pixel: the page's or, for a screenshot, the one it is taken at.
    float pixelRatio() const;
    void saveSettings();
    int takeScreenshot();
    // The screenshot's pixels (--screenshot-size: its CSS size times its pixel ratio).
    int shotWidth() const { return options_.screenshotWidth * options_.screenshotRatio; }
    int shotHeight() const { return options_.screenshotHeight * options_.screenshotRatio; }
    static int failureCode(std::exception_ptr failure);

    shell::Options options_;
    Backends backends_;
    bool fixedStep_;
    std::unique_ptr<Parts> parts_;
};

} // namespace window
