// The front end's canvas, laid out on a 1280 x 720 screen so that nothing covers anything
// else: the corner banners keep the top corners, the cash label the top middle (drawn last, so
// it shows over the loading panel too), and each menu panel the middle below them. The garage
// keeps to a bar along the bottom so the showroom stays in view, its price just above the bar,
// its not-enough-cash dialog above the price and the card of the bus on display on the right,
// below the corner banner.
#include "FrontEndBuilder.h"

namespace scenekit::frontend {
namespace {
const V3 kPanelColor{0.07, 0.09, 0.13};
constexpr double kPanelAlpha = 0.9;
const char* const kBackKey = "Escape";
} // namespace

void FrontEndBuilder::canvas() {
    canvas_ = w_.root("Canvas");
    mainMenu();
    modeSelection();
    garage();
    cashDialog();
    for (size_t m = 0; m < spec_.modes.size(); ++m) {
        const char* operation[] = {"Level", "Level1", "Level2"};
        const char* gate[] = {"LevelUnlock", "LevelUnlock1", "LevelUnlock2"};
        const char* name[] = {"LevelPanel", "LevelPanel1", "LevelPanel2"};
        levelPanels_.push_back(levelSelection(name[m], spec_.modes[m], operation[m], gate[m]));
    }
    loading_ = uiPanel(w_, canvas_, "LoadingPanel", {0, 70, 1280, 650}, kPanelColor, 1, false);
    uiText(w_, loading_, "Title", {340, 290, 600, 80}, "Loading...", 48);
    // One panel for every mode; the front end puts the mode's own tip on it as a level starts
    // (the courses start the engine by themselves, a route leaves it to the player).
    loadingHint_ = uiText(w_, loading_, "Hint", {240, 390, 800, 40}, spec_.modes[0].tip, spec_.modes[0].touchTip, 26);
    cash_ = uiText(w_, canvas_, "Cash", {490, 10, 300, 50}, "$0", 32);
}

void FrontEndBuilder::mainMenu() {
    // Compact, so that on a phone it can grow until its smallest buttons suit a thumb.
    mainCanvas_ = uiPanel(w_, canvas_, "MainCanvas", {340, 170, 600, 380}, kPanelColor, kPanelAlpha);
    uiText(w_, mainCanvas_, "Title", {360, 182, 560, 70}, spec_.title, 56);
    uiButton(w_, mainCanvas_, "Play", {490, 262, 300, 70}, "Play", call("MainMenuFunc", "Play"), "Enter");
    uiButton(w_, mainCanvas_, "Rate", {370, 346, 170, 54}, "Rate us", call("MainMenuFunc", "Rate"));
    uiButton(w_, mainCanvas_, "PP", {555, 346, 170, 54}, "Our site", call("MainMenuFunc", "PP"));
    uiButton(w_, mainCanvas_, "More", {740, 346, 170, 54}, "More games", call("MainMenuFunc", "More"));
    uiText(w_, mainCanvas_, "MusicLabel", {370, 412, 130, 54}, "Music", 24);
    // The one of the two that holds is lit, the other quiet (MenuManager keeps them so).
    musicOn_ = uiButton(w_, mainCanvas_, "MusicOn", {510, 412, 180, 54}, "On", call("MainMenuFunc", "Sound"));
    musicOff_ = uiButton(w_, mainCanvas_, "MusicOff", {710, 412, 180, 54}, "Off", call("MainMenuFunc", "Sound1"));
    uiButton(w_, mainCanvas_, "Exit", {540, 480, 200, 54}, "Exit", call("MainMenuFunc", "Exit"));
}

void FrontEndBuilder::modeSelection() {
    modePanel_ = uiPanel(w_, canvas_, "ModePanal", {240, 100, 800, 512}, kPanelColor, kPanelAlpha, false);
    uiText(w_, modePanel_, "Title", {260, 112, 760, 56}, "Choose a mode", 40);
    for (size_t m = 0; m < spec_.modes.size(); ++m) {
        const ModeSpec& mode = spec_.modes[m];
        const double y = 178 + double(m) * 114;
        uiButton(w_, modePanel_, mode.button, {290, y, 700, 70}, mode.label, call("MainMenuFunc", mode.button));
        uiText(w_, modePanel_, mode.button + "About", {290, y + 74, 700, 30}, mode.about, 22);
    }
    uiButton(w_, modePanel_, "Back", {540, 526, 200, 70}, "Back", call("MainMenuFunc", "Back"), kBackKey);
    w_.add(modePanel_, "GamePlayAds", Json::object());
}

void FrontEndBuilder::garage() {
    garage_ = uiPanel(w_, canvas_, "CarSelection", {0, 600, 1280, 120}, kPanelColor, kPanelAlpha, false);
    left_ = uiButton(w_, garage_, "Left", {30, 620, 150, 80}, "<", call("CarSelFun", "Left"), "Left");
    uiButton(w_, garage_, "Back", {250, 620, 200, 80}, "Back", call("MainMenuFunc", "Back"), kBackKey);
    select_ = uiButton(w_, garage_, "Select", {540, 620, 200, 80}, "Select", call("Selection1", "Select"), "Enter");
    buy_ = uiButton(w_, garage_, "Buy", {830, 620, 200, 80}, "Buy", call("Selection1", "Buy"), "B");
    right_ = uiButton(w_, garage_, "Right", {1100, 620, 150, 80}, ">", call("CarSelFun", "Right"), "Right");
    pricePanel_ = uiPanel(w_, garage_, "PricePanel", {490, 530, 300, 60}, {0.5, 0.1, 0.08}, 0.9, false);
    price_ = uiText(w_, pricePanel_, "Price", {490, 530, 300, 60}, "", 32);
    garageCard();
}

// Texts of at least 26 px here are 14 px on a phone held sideways.
void FrontEndBuilder::garageCard() {
    constexpr double kX = 870, kW = 380, kInner = kW - 40, kTop = 70, kRow = 80;
    const char* const rows[] = {"Top speed", "Acceleration", "Handling", "Capacity"};
    card_ = uiPanel(w_, garage_, "Card", {kX, kTop, kW, 440}, kPanelColor, kPanelAlpha);
    auto text = [&](Id parent, const std::string& name, UiRect r, const std::string& t, double size, const char* align) {
        Id id = w_.child(parent, name);
        w_.add(id, "Text", {{"rect", rectJson(r)}, {"text", t}, {"fontSize", size}, {"align", align}});
        return id;
    };
    Json values = Json::array(), bars = Json::array();
    text(card_, "BusName", {kX + 20, kTop + 10, kInner, 56}, "", 40, "left");
    text(card_, "Mark", {kX + 20, kTop + 66, kInner, 40}, "", 28, "left");
    for (int k = 0; k < 4; ++k) {
        const double y = kTop + 116 + k * kRow;
        Id row = w_.child(card_, rows[k]);
        text(row, "Label", {kX + 20, y, kInner, 34}, rows[k], 26, "left");
        values.push_back(w_.path(text(row, "Value", {kX + 20, y, kInner, 34}, "", 26, "right")));
        uiPanel(w_, row, "Bar", {kX + 20, y + 40, kInner, 16}, {0.22, 0.25, 0.3}, 1);
        bars.push_back(w_.path(uiPanel(w_, row, "Fill", {kX + 20, y + 40, kInner, 16}, {0.3, 0.75, 0.95}, 1)));
    }
    Json stats = Json::object();
    Id statsRoot = w_.child(card_, "Stats");
    const char* const fields[] = {"Stats", "Stats1", "Stats2"};
    for (size_t m = 0; m < spec_.modes.size(); ++m) {
        const ModeSpec& mode = spec_.modes[m];
        const auto& list = m == 0 ? spec_.routeBuses : spec_.courseBuses;
        Id modeStats = w_.child(statsRoot, mode.button);
        Json paths = Json::array();
        for (size_t k = 0; k < list.size(); ++k) {
            const BusSpec& v = mode.vehicles[k];
            Id id = w_.child(modeStats, list[k].name);
            w_.add(id, "BusStats", {{"maxSpeedKmh", v.maxSpeedKmh}, {"maxEngineForce", v.engineForce},
                                    {"maxSteerAngle", v.steer}, {"wheelBase", v.wheelBase}, {"mass", v.mass},
                                    {"length", v.length}});
            paths.push_back(w_.path(id));
        }
        stats[fields[m]] = paths;
    }
    Json fieldsJson = {{"BusName", w_.path(card_) + "/BusName"}, {"Mark", w_.path(card_) + "/Mark"},
                       {"Values", values}, {"Bars", bars}, {"BarWidth", kInner}};
    fieldsJson.update(stats);
    w_.add(card_, "GarageCard", fieldsJson);
}

void FrontEndBuilder::cashDialog() {
    // Hangs on the canvas, not on the garage, and ends at 200 + 260 = 460, clear of the price at
    // 530.
    cashPanel_ = uiPanel(w_, canvas_, "CashPanal", {390, 200, 500, 260}, {0.3, 0.08, 0.06}, 0.95, false);
    uiText(w_, cashPanel_, "Title", {410, 220, 460, 60}, "Not enough cash", 38);
    uiText(w_, cashPanel_, "Hint", {410, 290, 460, 60}, "Complete levels to earn more", 24);
    uiButton(w_, cashPanel_, "Skip", {540, 380, 200, 60}, "OK", call("MainMenuFunc", "Skip"), "Space");
}

FrontEndBuilder::Id FrontEndBuilder::levelSelection(const std::string& name, const ModeSpec& mode,
                                                    const std::string& operation, const std::string& gate) {
    Id panel = uiPanel(w_, canvas_, name, {190, 120, 900, 468}, kPanelColor, kPanelAlpha, false);
    uiText(w_, panel, "Title", {210, 132, 860, 56}, mode.label + ": choose a level", 38);
    for (int n = 0; n < spec_.levels; ++n) {
        const double x = 230 + double(n % 5) * 168, y = 200 + double(n / 5) * 150;
        // Named by its level, as the gate reads it; the number it passes is the same level.
        Id button = uiButton(w_, panel, std::to_string(n), {x, y, 150, 136}, "Level " + std::to_string(n + 1),
                             buttonCall(w_, menu_, "MenuManager", operation, n));
        w_.add(button, gate, Json::object());
        // The level's best, under its name, filled in by the gate; dark like the name.
        w_.add(w_.child(button, "Best"), "Text", {{"rect", rectJson({x + 4, y + 94, 142, 36})}, {"text", ""},
                                                  {"fontSize", 26}, {"color", rgba({0.12, 0.1, 0.08}, 1)}});
    }
    uiButton(w_, panel, "Back", {540, 502, 200, 70}, "Back", call("MainMenuFunc", "Back"), kBackKey);
    return panel;
}

} // namespace scenekit::frontend
