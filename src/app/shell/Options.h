#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace shell {

// A command line that cannot be run; the message names the option and what is wrong with it.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

// The command line of both executables. `busgame-sim` and `busgame` share every option except
// the window's own (--screenshot, --at, --touch), which the headless runner refuses, and the runner's
// own (--pose-every, --after-outcome), which the window refuses.
class Options {
public:
    enum class Program { Sim, Window };

    static constexpr double kDefaultStep = 1.0 / 60.0;
    static constexpr double kMinStep = 0.001;        // shorter frames would make a run endless
    static constexpr double kMaxStep = 0.1;          // longer frames would outrun the physics step cap
    static constexpr double kDefaultSimSeconds = 600; // a whole route level fits (405 s count-down)
    static constexpr double kMaxSeconds = 1e7;
    static constexpr int kMaxSelection = 1000000;    // level and bus indices

    Program program = Program::Sim;     // the executable these options were parsed for
    std::optional<std::string> scene;   // --scene NAME; none: scene-list position 0
    std::optional<int> level;           // --level N: the selected level of every mode
    std::optional<int> bus;             // --bus N: the selected bus
    std::string dataDir;                // --data-dir DIR; "" for the player's data folder
    std::string script;                 // --script FILE
    std::optional<double> seconds;      // --seconds S: real seconds of frames to run at most
    double step = kDefaultStep;         // --step S: the fixed frame length of a headless run
    bool stepGiven = false;             // --step was given (the window then runs fixed frames)
    uint64_t seed = 1;                  // --seed N: the runtime's random source
    std::string trace;                  // --trace FILE, "-" for standard output
    std::string root;                   // --root DIR holding scenes/ and assets/
    bool autopilot = false;             // --autopilot
    bool campaign = false;              // --campaign: every level of every mode, through the menus
    std::optional<double> poseEvery;    // --pose-every S: trace the player bus's pose every S game seconds
    std::optional<double> afterOutcome; // --after-outcome S: with --autopilot, run S real seconds past the outcome
    std::string ads;                    // --ads FILE: the simulated ad networks' settings (JSON)
    bool adsOffline = false;            // --ads-offline: both ad networks offline
    bool help = false;                  // --help
    // Window only.
    std::string screenshot;             // --screenshot FILE (PNG)
    std::optional<double> at;           // --at S: real seconds into the run for the screenshot
    bool touch = false;                 // --touch: the touch controls, the mouse as one finger
    std::string graphics;               // --graphics auto|high|low: instead of the settings' choice
    std::string settingsPage;           // --settings-page P: the screenshot shows the settings open on P
    int screenshotWidth = 1280, screenshotHeight = 720, screenshotRatio = 1; // --screenshot-size WxH@R

    // Reads the arguments after the program name; throws UsageError.
    static Options parse(const std::vector<std::string>& args, Program program = Program::Sim);
    static Options parse(int argc, const char* const* argv, Program program = Program::Sim);

    static std::string usage(Program program);
    static const char* programName(Program program) { return program == Program::Sim ? "busgame-sim" : "busgame"; }
};

} // namespace shell
