// The front end's canvas, laid out on a 1280 x 720 screen so that nothing covers anything
// else: the corner banners keep the top corners, the cash label the top middle (drawn last, so
// it shows over the loading panel too), and each menu panel the middle below them. The garage
// keeps to a bar along the bottom so the showroom stays in view, its price just above the bar
// and its not-enough-cash dialog above the price.
#include "FrontEndBuilder.h"

namespace scenekit::frontend {
namespace {
const V3 kPanelColor{0.07, 0.09, 0.13};
constexpr double kPanelAlpha = 0.9;
const char* const kBackKey = "Escape";
} // namespace

// menu_ must be set before this runs, since levelSelection hands it to buttonCall as the target
// and it is -1 until then. Later panels are drawn over earlier ones, so the order of the calls
// matters.
void FrontEndBuilder::canvas() {
    canvas_ = w_.root("Canvas");
    mainMenu();
    modeSelection();
    garage();
    cashDialog();
    // The tables have three entries, as many as fromJson insists on for modes; a fourth mode would
    // read past their end. A mode's place in the list picks its row: the second one gets Level1,
    // LevelUnlock1 and LevelPanel1.
    for (size_t m = 0; m < spec_.modes.size(); ++m) {
        const char* operation[] = {"Level", "Level1", "Level2"};
        const char* gate[] = {"LevelUnlock", "LevelUnlock1", "LevelUnlock2"};
        const char* name[] = {"LevelPanel", "LevelPanel1", "LevelPanel2"};
        levelPanels_.push_back(levelSelection(name[m], spec_.modes[m], operation[m], gate[m]));
    }
    // Reaches the bottom edge (70 + 650 = 720) and leaves the strip above it to the cash label,
    // which ends at 10 + 50 = 60.
    loading_ = uiPanel(w_, canvas_, "LoadingPanel", {0, 70, 1280, 650}, kPanelColor, 1, false);
    uiText(w_, loading_, "Title", {340, 290, 600, 80}, "Loading...", 48);
    uiText(w_, loading_, "Hint", {290, 390, 700, 40}, "Arrows drive, E starts the engine, Esc pauses", 22);
    cash_ = uiText(w_, canvas_, "Cash", {490, 10, 300, 50}, "$0", 32);
}

void FrontEndBuilder::mainMenu() {
    // Rectangles are in screen coordinates even for children: the title at (360, 100) sits 20 in
    // from the panel's corner at (340, 80). Moving a panel therefore means moving everything on it
    // by the same amount.
    mainCanvas_ = uiPanel(w_, canvas_, "MainCanvas", {340, 80, 600, 600}, kPanelColor, kPanelAlpha);
    uiText(w_, mainCanvas_, "Title", {360, 100, 560, 80}, spec_.title, 56);
    uiButton(w_, mainCanvas_, "Play", {490, 200, 300, 70}, "Play", call("MainMenuFunc", "Play"), "Enter");
    uiButton(w_, mainCanvas_, "Rate", {370, 300, 170, 54}, "Rate us", call("MainMenuFunc", "Rate"));
    uiButton(w_, mainCanvas_, "PP", {555, 300, 170, 54}, "Our site", call("MainMenuFunc", "PP"));
    uiButton(w_, mainCanvas_, "More", {740, 300, 170, 54}, "More games", call("MainMenuFunc", "More"));
    uiText(w_, mainCanvas_, "MusicLabel", {370, 380, 540, 40}, "Music", 24);
    uiButton(w_, mainCanvas_, "MusicOn", {440, 430, 190, 54}, "On", call("MainMenuFunc", "Sound"));
    uiButton(w_, mainCanvas_, "MusicOff", {650, 430, 190, 54}, "Off", call("MainMenuFunc", "Sound1"));
    uiButton(w_, mainCanvas_, "Exit", {540, 590, 200, 60}, "Exit", call("MainMenuFunc", "Exit"));
}

void FrontEndBuilder::modeSelection() {
    modePanel_ = uiPanel(w_, canvas_, "ModePanal", {240, 80, 800, 600}, kPanelColor, kPanelAlpha, false);
    uiText(w_, modePanel_, "Title", {260, 100, 760, 60}, "Choose a mode", 40);
    for (size_t m = 0; m < spec_.modes.size(); ++m) {
        const ModeSpec& mode = spec_.modes[m];
        // Rows fall at 180, 310 and 440; the last description ends at 440 + 76 + 34 = 550, above
        // Back at 600.
        const double y = 180 + double(m) * 130;
        // The button text from the description is both the object's name and the argument to
        // MainMenuFunc, so changing it there also changes what a click asks for.
        uiButton(w_, modePanel_, mode.button, {290, y, 700, 70}, mode.label, call("MainMenuFunc", mode.button));
        uiText(w_, modePanel_, mode.button + "About", {290, y + 76, 700, 34}, mode.about, 20);
    }
    uiButton(w_, modePanel_, "Back", {540, 600, 200, 60}, "Back", call("MainMenuFunc", "Back"), kBackKey);
    w_.add(modePanel_, "GamePlayAds", Json::object());
}

void FrontEndBuilder::garage() {
    garage_ = uiPanel(w_, canvas_, "CarSelection", {0, 600, 1280, 120}, kPanelColor, kPanelAlpha, false);
    left_ = uiButton(w_, garage_, "Left", {30, 620, 150, 80}, "<", call("CarSelFun", "Left"), "Left");
    uiButton(w_, garage_, "Back", {250, 620, 200, 80}, "Back", call("MainMenuFunc", "Back"), kBackKey);
    select_ = uiButton(w_, garage_, "Select", {540, 620, 200, 80}, "Select", call("Selection1", "Select"), "Enter");
    buy_ = uiButton(w_, garage_, "Buy", {830, 620, 200, 80}, "Buy", call("Selection1", "Buy"), "B");
    right_ = uiButton(w_, garage_, "Right", {1100, 620, 150, 80}, ">", call("CarSelFun", "Right"), "Right");
    // A child of the garage bar although it lies above it: it spans 530 to 590, 10 short of the
    // bar's top at 600.
    pricePanel_ = uiPanel(w_, garage_, "PricePanel", {490, 530, 300, 60}, {0.5, 0.1, 0.08}, 0.9, false);
    price_ = uiText(w_, pricePanel_, "Price", {490, 530, 300, 60}, "", 32);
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
    Id panel = uiPanel(w_, canvas_, name, {190, 80, 900, 600}, kPanelColor, kPanelAlpha, false);
    uiText(w_, panel, "Title", {210, 100, 860, 60}, mode.label + ": choose a level", 38);
    // n counts from 0 while the label counts from 1: the first button is named 0, passes 0 and
    // reads Level 1.
    for (int n = 0; n < spec_.levels; ++n) {
        // Five to a row: n = 7 is column 2 of row 1, at x = 230 + 2 * 168 = 566 and y = 190 + 170
        // = 360. Ten levels end at 360 + 140 = 500; a third row would start at 530 and run into
        // Back at 600.
        const double x = 230 + double(n % 5) * 168, y = 190 + double(n / 5) * 170;
        // Named by its level, as the gate reads it; the number it passes is the same level.
        Id button = uiButton(w_, panel, std::to_string(n), {x, y, 150, 140}, "Level " + std::to_string(n + 1),
                             buttonCall(w_, menu_, "MenuManager", operation, n));
        w_.add(button, gate, Json::object());
    }
    uiButton(w_, panel, "Back", {540, 600, 200, 60}, "Back", call("MainMenuFunc", "Back"), kBackKey);
    return panel;
}

} // namespace scenekit::frontend
