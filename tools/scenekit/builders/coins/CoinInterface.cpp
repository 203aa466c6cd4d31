// What every level shares: ground and sun, the cameras, the music player, the canvas with its
// panels and buttons, and the one bus with its painted parts and wings.
#include "CoinSceneBuilder.h"

#include "kit/BusRig.h"
#include "kit/LevelPanels.h"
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
    w_.add(music_, "AudioSource", {{"volume", 0.6}, {"followsTimeScale", true}});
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

    const char* cheers[] = {"Awesome!", "Great shot!", "Stunt master!", "Slow motion"};
    for (int i = 0; i < 4; ++i) {
        Id p = uiPanel(w_, canvas_, "PopUp" + std::to_string(i), {440, 96, 400, 70}, {0.95, 0.75, 0.1}, 0.9, false);
        uiText(w_, p, "Text", {440, 96, 400, 70}, cheers[i], 36);
        popUps_.push_back(p);
    }

    PanelCall ui = [this](const std::string& arg) { return call("GameMangerUIFunc", arg); };
    pausedPanel_ = pausedPanel(w_, canvas_, ui);
    completePanel_ = completePanel(w_, canvas_, "Level complete!", "Cash: twice your coins", 26, ui);

    failedPanel_ = uiPanel(w_, canvas_, "FailedPanel", {390, 150, 500, 420}, {0.3, 0.06, 0.06}, 0.92, false);
    uiText(w_, failedPanel_, "Title", {410, 170, 460, 60}, "Level failed", 38);
    coinContinue_ = uiButton(w_, failedPanel_, "CoinContinue", {490, 250, 300, 56}, "Continue: 50 coins",
                             call("Coinsss"), "C");
    videoContinue_ = uiButton(w_, failedPanel_, "VideoContinue", {490, 320, 300, 56}, "Continue: watch a video",
                              call("AskForVideo"), "V");
    restartAndMenu(w_, failedPanel_, "Failed", 410, ui);
    w_.add(failedPanel_, "GamePlayAds", Json::object());

    noCashPanel_ = uiPanel(w_, canvas_, "NoCashPanel", {440, 590, 400, 60}, {0.1, 0.1, 0.12}, 0.92, false);
    uiText(w_, noCashPanel_, "Text", {440, 590, 400, 60}, "Not enough coins: 50 needed", 24);
}

void CoinSceneBuilder::bus() {
    const BusSpec& b = spec_.bus;
    BusRig rig = busRig(w_, "Bus", b, "BusShell", controls_);
    bus_ = rig.bus;
    double rear = 1.3 - b.length, mid = (1.3 + rear) / 2, top = b.height - kBusFloor;
    const Paint& first = spec_.paints[0];
    Json slots = Json::array({first.name + "Body", first.name + "Trim"});
    auto part = [&](const char* name, V3 pos, V3 size) {
        Id id = w_.child(bus_, name);
        w_.position(id, pos);
        w_.add(id, "Renderer", {{"shape", "box"}, {"size", vec(size)}, {"materials", slots}});
        parts_.push_back(id);
    };
    // The painted parts over the plain shell: the side band, the door frame, the wheel arches,
    // the two side panels, and the front.
    part("BusBody", {0, 0.55, mid}, {b.width + 0.04, 0.5, b.length - 0.4});
    part("BusD", {b.width / 2 + 0.03, 0.4, 0}, {0.04, 2.2, 1.3});
    part("BusUPTires", {0, -0.05, -1.2}, {b.width + 0.06, 0.25, 1.3});
    part("D02", {-b.width / 2 - 0.03, 1.1, mid}, {0.04, 0.3, b.length - 2});
    part("D022", {b.width / 2 + 0.03, 1.1, mid - 0.8}, {0.04, 0.3, b.length - 3.4});
    part("pintudepan", {0, 0.1, 1.33}, {b.width - 0.1, 1.0, 0.06});
    // The wings: fins on the roof's sides, one material each.
    for (int side : {-1, 1}) {
        Id id = w_.child(bus_, side < 0 ? "LW" : "RW");
        w_.position(id, {side * (b.width / 2 + 0.7), top - 0.2, mid - 1.5});
        w_.rotation(id, {0, 0, side * -12.0});
        w_.add(id, "Renderer", {{"shape", "box"}, {"size", vec({1.4, 0.08, 2.4})},
                                {"materials", Json::array({first.name + "Wing"})}});
        parts_.push_back(id);
    }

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
