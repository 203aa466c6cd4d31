// What every level shares: the ground and sun, the canvas, the controllers and the audio.
#include "GamePlayBuilder.h"

#include "kit/AdFacade.h"
#include "kit/BusRig.h"
#include "kit/LevelPanels.h"
#include "kit/Shapes.h"
#include "kit/UiWidgets.h"

namespace scenekit::route {

// Creates the objects that exist once for the whole scene and stores the ids that other parts
// refer to. controllers() makes the bare GameManager object, and userInterface() must follow it
// because call() aims the buttons' actions at that object. The manager's own component is added at
// the end of build(), once the panels, levels and buses it lists exist.
void GamePlayBuilder::environment() {
    env_ = w_.root("Env");
    w_.inactive(env_);
    Id ground = w_.child(env_, "Ground");
    // The box is 1 thick, so a centre at -0.5 puts its top at y = 0, the level the roads and
    // volumes are laid on. In z it reaches from -600 to 1000.
    w_.position(ground, {0, -0.5, 200});
    Json grass = renderer("box", {1600, 1, 1600}, "Grass");
    grass["castShadows"] = false;
    w_.add(ground, "Renderer", grass);
    // Keep this size equal to the rendered box, so the solid ground matches the visible one.
    solid(w_, ground, {1600, 1, 1600});
    Id sun = w_.child(env_, "Sun");
    w_.rotation(sun, {50, 30, 0});
    w_.add(sun, "Light", {{"intensity", 1.0}, {"ambient", 0.4}, {"shadows", true}});
}

void GamePlayBuilder::controllers() {
    // Only the object is made here, so that buttons can refer to it; build() adds its component
    // last.
    gameManager_ = w_.root("GameManager");
    Id voices = w_.root("Voices");
    w_.add(voices, "AudioSource", {{"volume", 1.0}});
    w_.add(voices, "CollVoices",
           {{"cli", Json::array({"turn_left", "turn_right", "go_straight", "lets_go", "pick_done", "drop_reached"})}});
    adFacade(w_);
    Id audio = w_.root("Audio");
    mainSound_ = w_.child(audio, "Ambience");
    w_.add(mainSound_, "AudioSource", {{"clip", "ambience"}, {"loop", true}, {"playOnAwake", true}, {"volume", 0.5}});
    radio_ = w_.child(audio, "Radio");
    // Starts with the first clip of the game manager's Mp3333 list; unlike the ambience, it is not
    // set to play on awake.
    w_.add(radio_, "AudioSource", {{"clip", "radio_1"}, {"loop", true}, {"volume", 0.6}, {"music", true}});
    hornSource_ = w_.child(audio, "Horn");
    w_.add(hornSource_, "AudioSource", {{"clip", "horn"}});

    // The id is handed to every bus rig as well as to the game manager, so it must exist before
    // buses().
    busController_ = drivingControls(w_, "BusController");
    driveCam_ = chaseCamera(w_, "MainDriveCam");
}

// Binds a button to an operation of the GameManager component; gameManager_ must already be set
// when this runs.
Json GamePlayBuilder::call(const std::string& op, const std::string& arg) const {
    return buttonCall(w_, gameManager_, "GameManager", op, arg);
}

Json GamePlayBuilder::call(const std::string& op) const { return buttonCall(w_, gameManager_, "GameManager", op); }

void GamePlayBuilder::userInterface() {
    canvas_ = w_.root("Canvas");
    Id hud = w_.child(canvas_, "Hud");
    // Rectangles are x, y, width, height on a 1280 by 720 canvas. This one is centred: 540 + 200 /
    // 2 = 640.
    timerLabel_ = uiText(w_, hud, "Timer", {540, 14, 200, 48}, "0 6 : 4 5", 34);
    // The last argument is the keyboard key. The same keys are spelled out in the instruction
    // panel's text below, so change both together.
    uiButton(w_, hud, "Pause", {20, 16, 120, 48}, "Pause", call("GameMangerUIFunc", "Pause"), "Escape");
    uiButton(w_, hud, "Radio", {1140, 16, 120, 48}, "Radio", call("ChangingMp3"), "R");
    uiButton(w_, hud, "Horn", {1140, 74, 120, 48}, "Horn", call("horn"), "H");

    // The start/stop-engine button of the dashboard, with its attention animation. Its button
    // shares the object with the DashboardButton it calls, so it is written here rather than
    // with uiButton (and keeps the whole-number rectangle the committed scene has).
    startButton_ = w_.child(hud, "EngineButton");
    w_.add(startButton_, "DashboardButton", {{"action", "engine"}});
    w_.add(startButton_, "Button", {{"rect", Json::array({1090, 600, 170, 90})},
                                    {"label", "Engine"},
                                    {"onClick", buttonCall(w_, startButton_, "DashboardButton", "click")}});
    w_.add(startButton_, "Animator", {{"enabled", false}});

    doorButton_ = uiButton(w_, hud, "DoorButton", {880, 600, 190, 90}, "Open door", call("DooorOpen"), "F");
    // Starts hidden; the autopilot's driving line lists it among the buttons to click when shown.
    w_.inactive(doorButton_);

    turnOn_ = uiPrompt(w_, hud, "TurnOnEngine", {390, 540, 500, 56}, {0.1, 0.5, 0.2}, 0.85);
    // The text repeats its panel's rectangle because children are placed in canvas coordinates,
    // not relative to the parent. The two strings are the keyboard and the touch wording.
    uiText(w_, turnOn_, "Text", {390, 540, 500, 56}, "Press E or the Engine button to start the engine",
           "Tap the Engine button to start the engine", 22);
    // Uses the same rectangle as the start prompt, so the two would overlap if shown together. The
    // autopilot takes this one as its cue to switch the engine off.
    turnOff_ = uiPrompt(w_, hud, "TurnOffEngine", {390, 540, 500, 56}, {0.7, 0.2, 0.1}, 0.85);
    uiText(w_, turnOff_, "Text", {390, 540, 500, 56}, "Switch the engine off (E) to refuel",
           "Tap Engine to switch the engine off and refuel", 22);
    fuelPump_ = uiPrompt(w_, hud, "Refuelling", {440, 300, 400, 80}, {0.15, 0.15, 0.2}, 0.85);
    uiText(w_, fuelPump_, "Text", {440, 300, 400, 80}, "Refuelling...", 30);

    const char* reactions[] = {"Ouch! Careful, driver!", "Hey! Drive more smoothly!", "Watch out, my coffee!"};
    // The order of creation is the order of the game manager's PesMode list.
    for (int i = 0; i < 3; ++i) {
        Id r = uiPanel(w_, hud, "PesMode" + std::to_string(i), {420, 110, 440, 60}, {0.95, 0.95, 0.9}, 0.9, false);
        Id t = uiText(w_, r, "Text", {420, 110, 440, 60}, reactions[i], 24);
        w_.add(t, "Text", {});
        pesMode_.push_back(r);
    }

    flicker_ = uiPanel(w_, canvas_, "Flicker", {0, 0, 1280, 720}, {1, 1, 1}, 0.7, false);

    instructionPanel_ = uiPanel(w_, canvas_, "InstructionPanel", {290, 130, 700, 430}, {0.08, 0.1, 0.14}, 0.9);
    uiText(w_, instructionPanel_, "Title", {310, 150, 660, 50}, "Your route", 34);
    // Left empty because the text differs by level; the game manager receives this label as "inst"
    // along with the Instruction list.
    instText_ = uiText(w_, instructionPanel_, "Instruction", {320, 210, 640, 160}, "", 24);
    uiText(w_, instructionPanel_, "Keys", {320, 380, 640, 90},
           "Arrows or WASD: drive and steer   Space: handbrake   E: engine\n"
           "F: open the door   H: horn   R: radio   Esc: pause",
           "Hold GAS and BRAKE, steer with the arrows at the left\n"
           "Tap Engine, Open door, Horn, Radio and Pause",
           18);
    // The id is kept because each level's driving line names it as the button that starts the run.
    skip_ = uiButton(w_, instructionPanel_, "Skip", {540, 480, 200, 60}, "Start", call("GameMangerUIFunc", "Skip"), "Enter");

    // Lets the kit's panels issue game manager calls without knowing the manager: they pass only
    // the argument, and this adds the target and the operation.
    PanelCall ui = [this](const std::string& arg) { return call("GameMangerUIFunc", arg); };
    pausedPanel_ = pausedPanel(w_, canvas_, ui);
    completePanel_ = completePanel(w_, canvas_, "Level complete!", "+ $5000", 30, ui);
    // build() appends "/Reason" to this panel's path, so the id must be that child's direct
    // parent.
    failedPanel_ = failedPanel(w_, canvas_, ui);
}

} // namespace scenekit::route
