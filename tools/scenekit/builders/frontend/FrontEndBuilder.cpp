// The menu scene in order, the menu controller's wiring, and the two loading screens.
#include "FrontEndBuilder.h"

#include "kit/AdFacade.h"
#include "kit/Materials.h"

namespace scenekit::frontend {

FrontEndBuilder::FrontEndBuilder(FrontEndSpec description) : spec_(std::move(description)) {}

// Each button made through here targets the menu_ object, so menu_ has to be set before any panel
// is laid out.
Json FrontEndBuilder::call(const std::string& operation, Json argument) const {
    return buttonCall(w_, menu_, "MenuManager", operation, std::move(argument));
}

// The order matters, because later steps use the ids that earlier ones store. The menu root comes
// first, since the buttons and the course buses' GarageLook both refer to it.
Json FrontEndBuilder::build() {
    materials();
    menu_ = w_.root("MenuManager");
    music_ = w_.child(menu_, "Music");
    w_.add(music_, "AudioSource", {{"clip", spec_.music}, {"loop", true}, {"playOnAwake", true}, {"volume", 0.6}, {"music", true}});
    adFacade(w_); // a front end started on its own still has its banners
    showroom();
    canvas();
    // Comes last: it turns the ids gathered by showroom() and canvas() into paths, and until those
    // have run the ids are still -1 and the lists empty.
    controller();
    return w_.toJson();
}

void FrontEndBuilder::materials() {
    useMaterials(w_, {"SkyDay", "Grass", "Concrete", "Pavement", "Glass", "Chrome", "SignBlue"});
    w_.sky("SkyDay");
    // The name is "Paint", the bus's name and the part run together. showroomLook() builds the
    // same string to find the paint, so the two must change together.
    for (const auto* list : {&spec_.routeBuses, &spec_.courseBuses})
        for (const ShowroomBus& b : *list)
            for (const auto& [part, colour] : b.paints) w_.material({"Paint" + b.name + part, colour});
}

void FrontEndBuilder::controller() {
    // Prices go out in list order, the order in which showroom() fills routeBuses_ and
    // courseBuses_. Entry k of Price therefore belongs to entry k of CarSel, and Price1 pairs with
    // CarSel1 in the same way.
    Json prices = Json::array(), prices1 = Json::array();
    for (const ShowroomBus& b : spec_.routeBuses) prices.push_back(b.price);
    for (const ShowroomBus& b : spec_.courseBuses) prices1.push_back(b.price);
    Json tips = Json::array(), touchTips = Json::array();
    // Tips keep the order of the modes, as levelPanels_ does, so one index picks both a mode's
    // panel and its tip.
    for (const ModeSpec& m : spec_.modes) {
        tips.push_back(m.tip);
        touchTips.push_back(m.touchTip);
    }
    // Indexes three level panels directly. canvas() adds one per mode, and FrontEndSpec::fromJson
    // refuses a description without exactly three modes.
    w_.add(menu_, "MenuManager",
           {{"LevelPanel", w_.path(levelPanels_[0])},
            {"LevelPanel1", w_.path(levelPanels_[1])},
            {"LevelPanel2", w_.path(levelPanels_[2])},
            {"MainCanvas", w_.path(mainCanvas_)},
            {"CarSelection", w_.path(garage_)},
            {"ModePanal", w_.path(modePanel_)},
            {"Loading", w_.path(loading_)},
            {"LoadingHint", w_.path(loadingHint_)},
            {"LoadingTips", tips},
            {"LoadingTouchTips", touchTips},
            {"CashPanal", w_.path(cashPanel_)},
            {"CarSel", w_.paths(routeBuses_)},
            {"CarSel1", w_.paths(courseBuses_)},
            {"CamPos", w_.paths(routeSpots_)},
            {"CamPos1", w_.paths(courseSpots_)},
            {"MainCam", w_.path(camera_)},
            {"Env", w_.path(env_)},
            {"Price", prices},
            {"Price1", prices1},
            {"Distance", spec_.glideArrival},
            {"Sel", w_.path(select_)},
            {"Bu", w_.path(buy_)},
            {"Left", w_.path(left_)},
            {"Right", w_.path(right_)},
            {"Soun", w_.path(music_)},
            {"Cash", w_.path(cash_)},
            {"P1", w_.path(price_)},
            {"PP", w_.path(pricePanel_)},
            {"Card", w_.path(card_)},
            {"MusicOnButton", w_.path(musicOn_)},
            {"MusicOffButton", w_.path(musicOff_)},
            {"RateUrl", spec_.rateUrl},
            {"PPUrl", spec_.ppUrl},
            {"MoreUrl", spec_.moreUrl}});
}

// Static, with a writer of its own, so a loading screen needs no FrontEndSpec and shares nothing
// with the menu scene.
Json FrontEndBuilder::loadingScreen(const std::string& title, const std::string& caption, const std::string& loader,
                                    bool withFacade) {
    SceneWriter w;
    useMaterials(w, {"SkyDay"});
    w.sky("SkyDay");
    // The facade comes with the first scene and lives for the whole run.
    if (withFacade) adFacade(w);
    Id canvas = w.root("Canvas");
    // Opaque and as large as the 1280 x 720 layout, so it covers the sky behind it.
    Id panel = uiPanel(w, canvas, "Screen", {0, 0, 1280, 720}, {0.06, 0.08, 0.12}, 1);
    uiText(w, panel, "Title", {240, 230, 800, 110}, title, 72);
    uiText(w, panel, "Caption", {340, 380, 600, 50}, caption, 28);
    w.add(w.root("Loader"), loader, Json::object());
    return w.toJson();
}

} // namespace scenekit::frontend
