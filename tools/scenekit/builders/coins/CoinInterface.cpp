// What every level shares: ground and sun, the cameras, the music player, the canvas with its
// panels and buttons, and the one bus with its painted parts and wings.
#include "CoinSceneBuilder.h"

#include "kit/BusRig.h"
#include "kit/LevelPanels.h"
#include "kit/ModelPieces.h"
#include "kit/Shapes.h"
#include "kit/UiWidgets.h"

namespace scenekit::coins {

void CoinSceneBuilder::environment() {
    Id env = w_.root("Env");
    Id ground = w_.child(env, "Ground");
    w_.position(ground, {0, -0.5, 300});
    Json grass = renderer("box", {2400, 1, 2400}, "Grass");
    grass["castShadows"] = false;
    w_.add(ground, "Renderer", grass);
    solid(w_, ground, {2400, 1, 2400});
    Id sun = w_.child(env, "Sun");
    w_.rotation(sun, {50, 30, 0});
    w_.add(sun, "Light", {{"intensity", 1.0}, {"ambient", 0.4}, {"shadows", true}});
}

void CoinSceneBuilder::music() {
    music_ = w_.root("Music");
    // Slow motion sounds slow: the music follows the time scale.
    w_.add(music_, "AudioSource", {{"volume", 0.6}, {"followsTimeScale", true}, {"music", true}});
    w_.add(music_, "AudioManagerBG",
           {{"GamStart", "music_0"}, {"GamStart1", "music_1"}, {"GamStart2", "music_2"}, {"GamStart3", "music_3"},
            {"CutSceneMusic", "cut_scene"}, {"CountDownSou", "count_down"}});
}

void CoinSceneBuilder::cameras() {
    controls_ = drivingControls(w_, "BusController");
    driveCam_ = chaseCamera(w_, "MainDriveCam");
}

void CoinSceneBuilder::userInterface() {
    canvas_ = w_.root("Canvas");
    Id hud = w_.child(canvas_, "Hud");
    // Below the top banners' row (50 high), so the coins stay in sight on the failed panel, whose
    // continue costs coins, while its banners show.
    Id coinBox = uiPanel(w_, hud, "CoinBox", {1080, 60, 180, 54}, {0.1, 0.1, 0.12}, 0.7);
    uiText(w_, coinBox, "Caption", {1088, 64, 70, 46}, "Coins", 20);
    coinLabel_ = uiText(w_, coinBox, "CoinLabel", {1160, 62, 96, 50}, "0", 34);
    uiButton(w_, hud, "Pause", {20, 16, 120, 48}, "Pause", call("GameMangerUIFunc", "Pause"), "Escape");

    // The start/stop-engine button: the count-down clicks it with the "Go" picture.
    engineButton_ = w_.child(hud, "EngineButton");
    w_.add(engineButton_, "DashboardButton", {{"action", "engine"}});
    w_.add(engineButton_, "Button", {{"rect", Json::array({1090, 600, 170, 90})},
                                     {"label", "Engine"},
                                     {"onClick", buttonCall(w_, engineButton_, "DashboardButton", "click")}});

    countDown_ = uiImage(w_, canvas_, "CountDown", {512, 232, 256, 256}, "count_three");
    w_.inactive(countDown_);
    // The opening card shows with the count-down's pictures, under them, while the bus is held:
    // what to do in the level's own words (the controller's Opening) and the controls. A
    // prompt: the pause panel hides it.
    Id opening = uiPrompt(w_, countDown_, "OpeningPanel", {290, 494, 700, 104}, {0.08, 0.1, 0.14}, 0.88, true);
    openingText_ = uiText(w_, opening, "Goal", {306, 498, 668, 62}, "", 26);
    uiText(w_, opening, "Keys", {306, 562, 668, 32}, "Arrows or WASD: drive   Space: handbrake   Esc: pause",
           "Hold GAS to drive, steer with the arrows at the left", 26);

    const char* cheers[] = {"Awesome!", "Great shot!", "Stunt master!", "Slow motion"};
    for (int i = 0; i < 4; ++i) {
        Id p = uiPanel(w_, canvas_, "PopUp" + std::to_string(i), {440, 96, 400, 70}, {0.95, 0.75, 0.1}, 0.9, false);
        uiText(w_, p, "Text", {440, 96, 400, 70}, cheers[i], 36);
        popUps_.push_back(p);
    }

    PanelCall ui = [this](const std::string& arg) { return call("GameMangerUIFunc", arg); };
    pausedPanel_ = pausedPanel(w_, canvas_, ui);
    // What the coins paid goes under the rule ("Earned"), written by the controller when it pays.
    completePanel_ = completePanel(w_, canvas_, "Level complete!", "Cash: twice your coins", 26, ui, true);

    // The two ways to go on side by side, so the panel stays short enough to grow for thumbs.
    failedPanel_ = uiPanel(w_, canvas_, "FailedPanel", {320, 150, 640, 320}, {0.3, 0.06, 0.06}, 0.92, false);
    uiText(w_, failedPanel_, "Title", {340, 160, 600, 50}, "Level failed", 38);
    failedReason(w_, failedPanel_, {340, 212, 600, 36});
    coinContinue_ = uiButton(w_, failedPanel_, "CoinContinue", {340, 258, 290, 56}, "Continue: 50 coins",
                             call("Coinsss"), "C");
    videoContinue_ = uiButton(w_, failedPanel_, "VideoContinue", {650, 258, 290, 56}, "Continue: watch a video",
                              call("AskForVideo"), "V");
    restartAndMenu(w_, failedPanel_, "Failed", 328, ui);
    w_.add(failedPanel_, "GamePlayAds", Json::object());

    noCashPanel_ = uiPanel(w_, canvas_, "NoCashPanel", {440, 70, 400, 60}, {0.1, 0.1, 0.12}, 0.92, false);
    uiText(w_, noCashPanel_, "Text", {440, 70, 400, 60}, "Not enough coins: 50 needed", 24);
}

void CoinSceneBuilder::bus() {
    const BusSpec& b = spec_.bus;
    BusRig rig = busRig(w_, "Bus", b, controls_);
    bus_ = rig.bus;
    // The painted parts are nodes of the bus's model, standing at the bus's origin, in the first
    // paint (body and trim slots; a wing has one): the side band, the door frame, the wheel
    // arches, the two side panels, the front, and the roof's wings.
    const Paint& first = spec_.paints[0];
    Json slots = Json::array({first.name + "Body", first.name + "Trim"});
    for (const char* name : {"BusBody", "BusD", "BusUPTires", "D02", "D022", "pintudepan"})
        parts_.push_back(modelPiece(w_, bus_, name, {}, b.model, name, slots));
    for (const char* name : {"LW", "RW"})
        parts_.push_back(modelPiece(w_, bus_, name, {}, b.model, name, Json::array({first.name + "Wing"})));

    // The slow-motion camera rides ahead of the bus on its door side and looks back at it.
    slowCam_ = w_.child(bus_, "SlowMoBuscam");
    w_.inactive(slowCam_).position(slowCam_, {7.5, 3.2, 11}).rotation(slowCam_, {8, 206, 0});
    w_.add(slowCam_, "Camera", {{"fieldOfView", 58}, {"depth", 1}});

    Json rollers = Json::array();
    for (const LevelRefs& r : levels_)
        for (Id roller : r.rollers) rollers.push_back(w_.path(roller));
    w_.add(bus_, "CheckPointManager2", {{"Objects", w_.paths(popUps_)}, {"check", 20000}, {"rollers", rollers}});
}

} // namespace scenekit::coins
