// The scene in order, its materials, the controllers, audio and interface, the bus, and the
// level controller's wiring.
#include "SampleScene1Builder.h"

#include <stdexcept>

#include "kit/AdFacade.h"
#include "kit/BusRig.h"
#include "kit/LevelPanels.h"
#include "kit/Materials.h"
#include "kit/ModelPieces.h"
#include "kit/Shapes.h"
#include "kit/UiWidgets.h"

namespace scenekit::hurdle {
namespace {

const char* const kSkies[] = {"SkyClear", "SkyDusk", "SkyOvercast"};
const char* const kFloors[] = {"Grass", "FloorSand", "FloorClay"};
// The paint parts in the level controller's order, and the material-list field prefix of each.
const char* const kParts[] = {"BusBody", "BusD", "BusUPTires", "D02", "D022", "pintudepan"};
// Four music tracks: the levels play them in turn.
const char* const kTracks[] = {"course_1", "radio_1", "radio_2", "radio_3"};
// The hits a level allows: the third fails it.
constexpr int kHits = 3;

std::string paintMaterial(const char* part, size_t variant) { return std::string("Paint") + part + std::to_string(variant + 1); }

} // namespace

SampleScene1Builder::SampleScene1Builder(HurdleLevels levels) : spec_(std::move(levels)) {}

Json SampleScene1Builder::build() {
    materials();
    controllers();
    environment();
    userInterface();
    for (size_t n = 0; n < spec_.levels.size(); ++n) level(n);
    bus();

    // The material lists of each paint variant: the part's paint, then the trim it shares.
    auto list = [&](const char* part, size_t v) { return Json::array({paintMaterial(part, v), "Chrome"}); };
    Json gm = {{"Env", w_.path(env_)},
               {"Levels", w_.paths(levels_)},
               {"LevelsPar", w_.paths(pars_)},
               {"SkyBoxes", Json::array({kSkies[0], kSkies[1], kSkies[2]})},
               {"M1", Json::array({kFloors[0], kFloors[1], kFloors[2]})},
               {"Bus", w_.path(bus_)},
               {"LevelCompeletePanal", w_.path(completePanel_)},
               {"LevelFailedPanal", w_.path(failedPanel_)},
               {"LevelPausedPanal", w_.path(pausedPanel_)},
               {"MainDriveCam", w_.path(driveCam_)},
               {"MainSound", w_.path(music_)},
               {"Floor", w_.path(floor_)},
               {"StartEng", w_.path(startEng_)},
               {"MS", Json::array({kTracks[0], kTracks[1], kTracks[2], kTracks[3]})},
               {"FailedReason", w_.path(failedPanel_) + "/Reason"},
               {"OpeningPanel", w_.path(opening_)},
               {"OpeningText", w_.path(openingText_)},
               {"Opening", openingTexts()}};
    for (size_t i = 0; i < 6; ++i) gm[kParts[i]] = w_.path(parts_[i]);
    // D02 and D022 are the two decals: one list per variant serves both.
    const char* lists[] = {"BusBody", "BusD", "BusUPTires", "D02", "pintudepan"};
    const char* names[][3] = {{"BusBody1", "BusBody2", "BusBody3"},
                              {"BusD1", "BusD2", "BusD3"},
                              {"BusUPTires1", "BusUPTires2", "BusUPTires3"},
                              {"D021", "D0221", "D023"},
                              {"pintudepan1", "pintudepan2", "pintudepan3"}};
    for (size_t k = 0; k < 5; ++k)
        for (size_t v = 0; v < 3; ++v) gm[names[k][v]] = list(lists[k], v);
    w_.add(gameManager_, "GameManager1", gm);
    return w_.toJson();
}

void SampleScene1Builder::materials() {
    w_.material({"SkyClear", {0.3, 0.55, 0.92}, "sky", true, V3{0.85, 0.92, 0.98}});
    w_.material({"SkyDusk", {0.35, 0.3, 0.6}, "sky", true, V3{0.98, 0.62, 0.35}});
    w_.material({"SkyOvercast", {0.55, 0.58, 0.62}, "sky", true, V3{0.8, 0.8, 0.8}});
    w_.sky("SkyClear");
    useMaterials(w_, {"Grass", "Road", "Chrome", "FinishLine", "Warning", "CarTeal", "CarWhite",
                      "Skin", "Hedge"});
    w_.material({"FloorSand", {0.82, 0.72, 0.5}, "grass"});
    w_.material({"FloorClay", {0.62, 0.4, 0.28}, "grass"});
    for (size_t v = 0; v < spec_.paints.size(); ++v) {
        const PaintSpec& p = spec_.paints[v];
        V3 colours[] = {p.body, p.door, p.tyres, p.decals, p.front};
        const char* parts[] = {"BusBody", "BusD", "BusUPTires", "D02", "pintudepan"};
        for (size_t k = 0; k < 5; ++k) w_.material({paintMaterial(parts[k], v), colours[k]});
    }
    const char* confetti[] = {"ConfettiRed", "ConfettiYellow", "ConfettiBlue", "ConfettiGreen", "ConfettiPink"};
    V3 confettiColours[] = {{0.95, 0.2, 0.2}, {1, 0.85, 0.1}, {0.2, 0.45, 1}, {0.2, 0.85, 0.3}, {1, 0.4, 0.8}};
    for (size_t i = 0; i < 5; ++i) w_.material({confetti[i], confettiColours[i], "", true});
}

void SampleScene1Builder::controllers() {
    gameManager_ = w_.root("GameManager1");
    Id voices = w_.root("Voices");
    w_.add(voices, "AudioSource", {{"volume", 1.0}});
    w_.add(voices, "CollVoices",
           {{"cli", Json::array({"turn_left", "turn_right", "go_straight", "lets_go", "pick_done", "drop_reached"})}});
    adFacade(w_);
    Id audio = w_.root("Audio");
    music_ = w_.child(audio, "Music");
    w_.add(music_, "AudioSource", {{"clip", kTracks[0]}, {"loop", true}, {"volume", 0.6}, {"music", true}});
    hitSound_ = w_.child(audio, "Hit");
    w_.add(hitSound_, "AudioSource", {{"clip", "hit"}, {"volume", 1.0}});
    controls_ = drivingControls(w_, "BusController");
    driveCam_ = chaseCamera(w_, "MainDriveCam");
}

void SampleScene1Builder::environment() {
    env_ = w_.root("Env");
    w_.inactive(env_);
    floor_ = w_.child(env_, "Floor");
    w_.position(floor_, {0, -0.5, 250});
    Json ground = renderer("box", {1400, 1, 1400}, kFloors[0]);
    ground["castShadows"] = false;
    w_.add(floor_, "Renderer", ground);
    solid(w_, floor_, {1400, 1, 1400});
    Id sun = w_.child(env_, "Sun");
    w_.rotation(sun, {50, 30, 0});
    w_.add(sun, "Light", {{"intensity", 1.0}, {"ambient", 0.4}, {"shadows", true}});
}

Json SampleScene1Builder::call(const std::string& arg) const {
    return buttonCall(w_, gameManager_, "GameManager1", "GameMangerUIFunc", arg);
}

void SampleScene1Builder::userInterface() {
    canvas_ = w_.root("Canvas");
    Id hud = w_.child(canvas_, "Hud");
    uiButton(w_, hud, "Pause", {20, 16, 120, 48}, "Pause", call("Pause"), "Escape");
    // Top right: the top banner takes the middle of the top edge.
    Id hits = uiPanel(w_, hud, "HitsBack", {1000, 16, 260, 48}, {0.08, 0.1, 0.14}, 0.7);
    hitLabel_ = uiText(w_, hits, "Hits", {1000, 16, 260, 48}, "Hits to spare: 2", 26);

    // The start/stop-engine button of the dashboard, which the level controller clicks at the
    // start; its button shares the object with the DashboardButton it calls.
    startEng_ = w_.child(hud, "EngineButton");
    w_.add(startEng_, "DashboardButton", {{"action", "engine"}});
    w_.add(startEng_, "Button", {{"rect", Json::array({1090, 600, 170, 90})},
                                 {"label", "Engine"},
                                 {"onClick", buttonCall(w_, startEng_, "DashboardButton", "click")}});

    // The opening card, up from the start until a few seconds after the engine has started:
    // what to do, in the level's own words (the controller's Opening), and the controls. No
    // button, so the driving keys drive from the first frame. Over the sky, clear of the top
    // row, the touch controls' columns and the dashboard; a prompt, so the pause panel hides it.
    opening_ = uiPrompt(w_, canvas_, "OpeningPanel", {340, 96, 600, 244}, {0.08, 0.1, 0.14}, 0.88, true);
    uiText(w_, opening_, "Title", {360, 104, 560, 46}, "Hurdle course", 34);
    openingText_ = uiText(w_, opening_, "Goal", {360, 152, 560, 102}, "", 26);
    uiText(w_, opening_, "Keys", {360, 262, 560, 68}, "Arrows or WASD: drive and steer\nSpace: handbrake   Esc: pause",
           "Hold GAS to drive, BRAKE to slow\nSteer with the arrows at the left", 26);

    PanelCall ui = [this](const std::string& arg) { return call(arg); };
    pausedPanel_ = pausedPanel(w_, canvas_, ui);
    completePanel_ = completePanel(w_, canvas_, "Course complete!", "+ $2500", 30, ui);
    failedPanel_ = failedPanel(w_, canvas_, ui);
}

Json SampleScene1Builder::openingTexts() const {
    Json out = Json::array();
    for (const LevelSpec& l : spec_.levels) {
        std::string goal = l.rivalKmh ? "Beat the rival van to the finish arch." : "Drive through the finish arch.";
        out.push_back(goal + "\n" + std::to_string(kHits - 1) + " hits to spare: the third ends the run.\n" +
                      "The engine starts by itself.");
    }
    return out;
}

void SampleScene1Builder::bus() {
    const BusSpec& b = spec_.bus;
    BusRig rig = busRig(w_, "Bus", b, controls_);
    bus_ = rig.bus;
    // The paint parts are nodes of the bus's model, standing at the bus's origin. In the scene
    // they wear the first variant's paint (slot 0) and Chrome (slot 1); the controller repaints
    // them.
    for (size_t i = 0; i < 6; ++i) {
        const char* material = i == 4 ? "D02" : kParts[i];
        parts_.push_back(modelPiece(w_, bus_, kParts[i], {}, b.model, kParts[i],
                                    Json::array({paintMaterial(material, 0), "Chrome"})));
    }
    finCam_ = w_.child(bus_, "FinCam");
    w_.inactive(finCam_).position(finCam_, {9, 4, 10}).rotation(finCam_, {14, 222, 0});
    w_.add(finCam_, "Camera", {{"fieldOfView", 55}, {"depth", 1}});
    w_.add(bus_, "CheckPointManager1", {{"hitSound", w_.path(hitSound_)},
                                        {"hit", kHits},
                                        {"FinCam", w_.path(finCam_)},
                                        {"hitLabel", w_.path(hitLabel_)}});
}

} // namespace scenekit::hurdle
