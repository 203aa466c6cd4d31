#pragma once
// Lays out the front end and its two loading screens from their compact descriptions, with the
// scene kit's writer, shapes and widgets. The parts, one source file each:
//   FrontEndScene.cpp     the entry: which scene a description asks for
//   FrontEndBuilder.cpp   the menu scene in order, the menu controller's wiring, the loading screens
//   FrontEndPanels.cpp    the canvas: main menu, modes, garage bar and card, cash dialog, level selections
//   FrontEndShowroom.cpp  the 3D showroom: floor, light, the buses on display, the camera spots
#include <string>
#include <vector>

#include "kit/BusRig.h"
#include "kit/SceneWriter.h"
#include "kit/UiWidgets.h"

namespace scenekit::frontend {

// One bus on display: its name forms its saved ownership key. It wears the model its level
// drives, and the paint of its parts where the level repaints them (part name, colour).
struct ShowroomBus {
    std::string name, model;
    double length = 12, width = 2.55, wheelBase = 6;
    int price = 0;
    std::vector<std::pair<std::string, V3>> paints;
};

struct ModeSpec {
    std::string button, label, about;
    std::string tip, touchTip; // the loading panel's tip for the mode, for keys and for touches
    // How each bus of its garage list drives in its levels: the vehicle of that bus in the
    // mode's level description (named in "vehicles"), in list order.
    std::vector<BusSpec> vehicles;
    // The paint variants of its level description ("paints"; null where it has none): variant
    // k is garage bus k's.
    Json paints;
};

struct FrontEndSpec {
    std::string title;
    std::string rateUrl, ppUrl, moreUrl, music;
    int glideArrival = 1;
    int levels = 10;
    std::vector<ModeSpec> modes;
    std::vector<ShowroomBus> routeBuses, courseBuses;
    // `folder` is the description's own: the level descriptions in "vehicles" are relative to it.
    static FrontEndSpec fromJson(const Json& d, const std::string& folder);
};

class FrontEndBuilder {
public:
    explicit FrontEndBuilder(FrontEndSpec description);
    Json build();

    // A loading screen: the title, a caption and the component that loads the next scene.
    static Json loadingScreen(const std::string& title, const std::string& caption, const std::string& loader,
                              bool withFacade);

private:
    using Id = SceneWriter::Id;

    void materials();
    void showroom();
    Id displayBus(Id parent, const ShowroomBus& bus, V3 at);
    void showroomLook(Id into, const ShowroomBus& bus);
    // Course bus k on display: a look for each mode its list serves (GarageLook shows the one
    // of the mode the garage serves).
    Id courseDisplayBus(Id parent, size_t k, V3 at);
    // Under `look`, the bus as the coin course dresses its bus in paint variant `paint`.
    void coinCourseLook(Id look, const BusSpec& vehicle, const Json& paint, const std::string& prefix);
    Id cameraSpot(Id parent, const std::string& name, V3 bus);
    // The turntable floor under the display bus `busName`, whose middle stands at `at`.
    void turntable(Id parent, const std::string& busName, V3 at);
    void canvas();
    void mainMenu();
    void modeSelection();
    void garage();
    void garageCard();
    void cashDialog();
    Id levelSelection(const std::string& name, const ModeSpec& mode, const std::string& operation,
                      const std::string& gate);
    void controller();
    Json call(const std::string& operation, Json argument) const;

    FrontEndSpec spec_;
    SceneWriter w_;
    Id menu_ = -1, canvas_ = -1, env_ = -1, camera_ = -1, music_ = -1;
    Id mainCanvas_ = -1, modePanel_ = -1, garage_ = -1, loading_ = -1, loadingHint_ = -1, cashPanel_ = -1, cash_ = -1;
    Id select_ = -1, buy_ = -1, left_ = -1, right_ = -1, price_ = -1, pricePanel_ = -1;
    Id card_ = -1, musicOn_ = -1, musicOff_ = -1;
    std::vector<Id> levelPanels_;
    std::vector<Id> routeBuses_, courseBuses_, routeSpots_, courseSpots_;
};

} // namespace scenekit::frontend
