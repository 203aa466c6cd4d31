// The front end's controller.
//
// Sections:
//   menu start      the saved defaults, the "Next" flags, the menu banners
//   dispatcher      MainMenuFunc and the walk back
//   level start     Level, Level1, Level2 and their real-time sequence
//   garage          entry, browsing, display refresh, select and buy, the camera glide
//   registration    describe()
#include "frontend/MenuManager.h"

#include <cstdint>

#include "ads/ADManager.h"
#include "frontend/GarageCard.h"
#include "frontend/Modes.h"
#include "platform/core/ListEntry.h"
#include "platform/core/Runtime.h"
#include "platform/core/Store.h"
#include "platform/media/SoundLevels.h"
#include "platform/scene/TypeRegistry.h"
#include "progress/Selection.h"

namespace {
constexpr double kBannerDelay = 0.2;        // game seconds after the menu starts
constexpr double kInterstitialAfter = 2.0;  // real seconds after a level press
constexpr double kBannersHiddenAfter = 3.0; // real seconds after the interstitial
constexpr double kSceneLoadAfter = 1.0;     // real seconds after the banners go
constexpr float kGlideFraction = 0.04f;     // of the remaining way, per frame

// Music On/Off: the one that holds in the game's orange, the other a quiet slate.
constexpr rt::Color kHolds{0.95f, 0.65f, 0.1f, 1};
constexpr rt::Color kQuiet{0.3f, 0.34f, 0.42f, 1};

std::string Dollars(int64_t amount) { return "$" + std::to_string(amount); }
} // namespace

std::string MenuManager::OwnershipKey(const rt::SceneObject& bus) { return bus.name() + "IsUnLock"; }

// ---- menu start -------------------------------------------------------------------------------

void MenuManager::MenuStartDefaults() {
    rt::Runtime& runtime = this->runtime();
    rt::Store& store = runtime.store();
    runtime.setTimeScale(1);
    for (const Mode& m : Modes::All())
        if (!store.exists(m.unlockKey)) store.write(m.unlockKey, 0);
    for (const auto* list : {&CarSel, &CarSel1})
        for (const auto& bus : *list)
            if (!store.exists(OwnershipKey(*bus))) store.write(OwnershipKey(*bus), 0);
    if (!store.exists("CO")) store.write("CO", 0);
    if (!store.exists("Cash")) store.write("Cash", 0);
    // The first bus of each list is always owned, whatever the store held.
    store.write(OwnershipKey(*rt::listEntry(CarSel, 0, "MenuManager.CarSel")), 1);
    store.write(OwnershipKey(*rt::listEntry(CarSel1, 0, "MenuManager.CarSel1")), 1);
    ClearModeFlags();
}

void MenuManager::wake() { MenuStartDefaults(); }

void MenuManager::start() {
    rt::Store& store = runtime().store();
    // "Next" in a level: straight back to that mode's level selection.
    for (const Mode& m : Modes::All())
        if (store.read(m.nextFlag) == 1) {
            MainCanvas->setActive(false);
            (this->*m.levelPanelField)->setActive(true);
            store.write(m.nextFlag, 0);
        }
    Env->setActive(true);
    startSequence(BannerSequence());
}

rt::Sequence MenuManager::BannerSequence() {
    co_await rt::Wait::game(kBannerDelay);
    // A front end started without a facade (tests) has no banners to show.
    rt::Ref<ADManager> ads = ADManager::Instance(runtime());
    if (!ads.alive()) co_return;
    ads->ShowBannerTopLeftSmall();
    ads->ShowBannerTopRightSmall();
}

// The music is on while it can be heard: switched on and with some volume (the settings' Music
// slider at 0 shows as Off too).
void MenuManager::ShowMusicState() {
    const rt::SoundLevels* levels = runtime().findSystem<rt::SoundLevels>();
    const bool on = !levels || levels->musicAudible();
    if (MusicOnButton.alive()) MusicOnButton->color = on ? kHolds : kQuiet;
    if (MusicOffButton.alive()) MusicOffButton->color = on ? kQuiet : kHolds;
}

void MenuManager::update() {
    Cash->text = Dollars(runtime().store().read("Cash"));
    ShowMusicState();
    Glide(Mode1Garage());
    Glide(SharedGarage());
}

// ---- dispatcher -------------------------------------------------------------------------------

void MenuManager::MainMenuFunc(std::string name) {
    if (name == "Play") {
        MainCanvas->setActive(false);
        ModePanal->setActive(true);
    } else if (const Mode* mode = Modes::ForButton(name)) {
        OpenGarage(*mode);
    } else if (name == "Sound") {
        Soun->play();
        runtime().system<rt::SoundLevels>().switchMusic(true);
    } else if (name == "Sound1") {
        Soun->pause();
        runtime().system<rt::SoundLevels>().switchMusic(false);
    } else if (name == "Rate") {
        OpenPage(RateUrl);
    } else if (name == "PP") {
        OpenPage(PPUrl);
    } else if (name == "More") {
        OpenPage(MoreUrl);
    } else if (name == "Exit") {
        runtime().store().write("StartScroll", 0);
        runtime().app().quit();
    } else if (name == "Back") {
        BackPressOperation();
    } else if (name == "Skip") {
        CashPanal->setActive(false);
    }
}

// "M1", "M2", "M3": the garage, serving that mode.
void MenuManager::OpenGarage(const Mode& m) {
    ModePanal->setActive(false);
    CarSelection->setActive(true);
    GarageEntry(GarageOf(m));
    for (const Mode& other : Modes::All()) this->*other.modeFlag = &other == &m;
}

// The app's opener refuses anything but http and https, whatever the scene holds.
void MenuManager::OpenPage(const std::string& url) { runtime().app().openUrl(url); }

void MenuManager::BackPressOperation() {
    // Once a level is starting, its scene loads whatever the player presses: walking back
    // under the loading panel would only leave the menus in a state the player cannot see.
    if (levelStarting_) return;
    bool levelSelection = false;
    for (const Mode& m : Modes::All()) levelSelection |= (this->*m.levelPanelField)->activeSelf();
    if (levelSelection) {
        LevelSelectioBack();
        runtime().log().info("1");
    } else if (CarSelection->activeSelf()) {
        CarSelectioBack();
        runtime().log().info("2");
    } else if (ModePanal->activeSelf()) {
        ModeSelectioBack();
    }
}

void MenuManager::HideAllBuses() {
    for (auto& bus : CarSel) bus->setActive(false);
    for (auto& bus : CarSel1) bus->setActive(false);
}

void MenuManager::ClearModeFlags() {
    for (const Mode& m : Modes::All()) this->*m.modeFlag = false;
}

void MenuManager::LevelSelectioBack() {
    for (const Mode& m : Modes::All()) (this->*m.levelPanelField)->setActive(false);
    ModePanal->setActive(true);
    HideAllBuses();
    ClearModeFlags();
}

void MenuManager::CarSelectioBack() {
    CarSelection->setActive(false);
    ModePanal->setActive(true);
    HideAllBuses();
    ClearModeFlags();
}

void MenuManager::ModeSelectioBack() {
    ModePanal->setActive(false);
    MainCanvas->setActive(true);
}

// ---- level start ------------------------------------------------------------------------------

void MenuManager::Level(int n) { StartLevel(Modes::Route(), n); }
void MenuManager::Level1(int n) { StartLevel(Modes::Hurdle(), n); }
void MenuManager::Level2(int n) { StartLevel(Modes::Coins(), n); }

void MenuManager::StartLevel(const Mode& m, int n) {
    rt::Store& store = runtime().store();
    if (store.read(m.unlockKey) < n) return;
    // A second press while the first level loads would ask for a second interstitial and a
    // second load of a scene the first one is already bringing.
    if (levelStarting_) return;
    levelStarting_ = true;
    Selection::Of(runtime()).*m.levelSlot = n;
    store.write("Levels_no", n);
    ShowTip(m);
    Loading->setActive(true);
    startSequence(LevelSequence(m.scene));
}

// The loading panel's tip for the mode about to load, written before the panel shows.
void MenuManager::ShowTip(const Mode& m) {
    if (!LoadingHint.alive()) return;
    const std::vector<Mode>& all = Modes::All();
    for (size_t i = 0; i < all.size(); ++i) {
        if (&all[i] != &m) continue;
        if (i < LoadingTips.size()) LoadingHint->text = LoadingTips[i];
        if (i < LoadingTouchTips.size()) LoadingHint->touchText = LoadingTouchTips[i];
    }
}

rt::Sequence MenuManager::LevelSequence(std::string scene) {
    co_await rt::Wait::real(kInterstitialAfter);
    rt::Ref<ADManager> ads = ADManager::Instance(runtime());
    if (ads.alive()) ads->GamePlay();
    co_await rt::Wait::real(kBannersHiddenAfter);
    ads = ADManager::Instance(runtime());
    if (ads.alive()) {
        ads->HideBannerTopLeftSmall();
        ads->HideBannerTopRightSmall();
    }
    co_await rt::Wait::real(kSceneLoadAfter);
    runtime().requestLoad(scene);
}

// ---- garage -----------------------------------------------------------------------------------

MenuManager::Garage MenuManager::Mode1Garage(const Mode* m) {
    return {CarSel, CamPos, Price, CarIndex, MoveTo, "Cars_no", "MenuManager.CarSel", m};
}

MenuManager::Garage MenuManager::SharedGarage(const Mode* m) {
    return {CarSel1, CamPos1, Price1, CarIndex1, MoveTo1, "Cars_no1", "MenuManager.CarSel1", m};
}

MenuManager::Garage MenuManager::GarageOf(const Mode& m) {
    return m.garage == GarageList::Route ? Mode1Garage(&m) : SharedGarage(&m);
}

bool MenuManager::Owned(const rt::SceneObject& bus) { return runtime().store().read(OwnershipKey(bus)) == 1; }

void MenuManager::DisplayRefresh(Garage g) {
    const rt::SceneObject& bus = *rt::listEntry(g.buses, g.index, g.listName);
    if (Owned(bus)) {
        PP->setActive(false);
        Sel->interactable = true;
        Bu->setActive(false);
    } else {
        P1->text = Dollars(rt::listEntry(g.prices, g.index, "MenuManager.Price"));
        PP->setActive(true);
        Sel->interactable = false;
        Bu->setActive(true);
    }
    ShowCard(g);
}

// The card beside the bus: the selected one is the one "Select" last saved for this list.
void MenuManager::ShowCard(Garage g) {
    if (!Card.alive() || !g.mode) return;
    const rt::SceneObject& bus = *rt::listEntry(g.buses, g.index, g.listName);
    const bool owned = Owned(bus);
    Card->Show(*g.mode, g.index, bus.name(), owned, owned && runtime().store().read(g.savedIndexKey) == g.index);
}

void MenuManager::CarSelect() { GarageEntry(GarageOf(Modes::Route())); }
void MenuManager::CarSelect1() { GarageEntry(GarageOf(Modes::Hurdle())); }
void MenuManager::CarSelect2() { GarageEntry(GarageOf(Modes::Coins())); }

void MenuManager::GarageEntry(Garage g) {
    int saved = runtime().store().read(g.savedIndexKey);
    // A saved index the list no longer has (a save from a build with more buses, or a damaged
    // value) opens on the first bus instead of stopping the game.
    g.index = saved >= 0 && size_t(saved) < g.buses.size() ? saved : 0;
    runtime().log().info(std::to_string(g.index));
    rt::listEntry(g.buses, g.index, g.listName)->setActive(true);
    const rt::Transform& spot = rt::listEntry(g.spots, g.index, "MenuManager.CamPos")->transform();
    MainCam->transform().setLocalPosition(spot.localPosition());
    MainCam->transform().setLocalRotation(spot.localRotation());
    // The price panel follows the bus too, so a garage left on a bus for sale does not show
    // that price over an owned one.
    DisplayRefresh(g);
}

void MenuManager::CarSelFun(std::string name) {
    if (name != "Left" && name != "Right") return;
    bool up = name == "Right";
    for (const Mode& m : Modes::All())
        if (this->*m.modeFlag) BrowseStep(GarageOf(m), up);
}

void MenuManager::BrowseStep(Garage g, bool up) {
    // The lists hold four and three buses (the builder checks); wrapping by the list's own
    // length keeps a shorter list from ever pointing past its end.
    const int count = int(g.buses.size());
    Left->interactable = false;
    Right->interactable = false;
    rt::listEntry(g.buses, g.index, g.listName)->setActive(false);
    if (up) g.index = g.index + 1 == count ? 0 : g.index + 1;
    else g.index = g.index - 1 < 0 ? count - 1 : g.index - 1;
    rt::listEntry(g.buses, g.index, g.listName)->setActive(true);
    DisplayRefresh(g);
    g.moveTo = true;
}

void MenuManager::Glide(Garage g) {
    if (!g.moveTo) return;
    rt::Transform& cam = MainCam->transform();
    rt::Vec3 target = rt::listEntry(g.spots, g.index, "MenuManager.CamPos")->transform().position();
    rt::Vec3 now = cam.position();
    cam.setPosition(now + (target - now) * kGlideFraction);
    if (rt::Vec3::distance(cam.position(), target) <= float(Distance)) {
        g.moveTo = false;
        Left->interactable = true;
        Right->interactable = true;
    }
}

void MenuManager::Selection1(std::string name) {
    for (const Mode& m : Modes::All())
        if (this->*m.modeFlag) SelectOrBuy(m, name);
}

// The route garage's block and the shared garage's block differ in their log lines and in how
// "Buy" and an unknown name answer.
void MenuManager::SelectOrBuy(const Mode& m, const std::string& name) {
    rt::Store& store = runtime().store();
    const bool route = m.garage == GarageList::Route;
    runtime().log().info(route ? "A1" : "A2");
    Garage g = GarageOf(m);
    const rt::SceneObject& bus = *rt::listEntry(g.buses, g.index, g.listName);
    if (name == "Select") {
        if (Owned(bus)) {
            Selection::Of(runtime()).Carnum = g.index;
            store.write(g.savedIndexKey, g.index);
            CarSelection->setActive(false);
            (this->*m.levelPanelField)->setActive(true);
        }
    } else if (name == "Buy" && route) {
        // Too little cash says so, as it does in the other modes.
        if (!Owned(bus)) {
            if (store.read("Cash") >= rt::listEntry(g.prices, g.index, "MenuManager.Price")) Purchase(g);
            else CashPanal->setActive(true);
        }
    } else if (name == "Buy") {
        runtime().log().info("B2");
        if (store.read(OwnershipKey(bus)) != 0 ||
            store.read("Cash") < rt::listEntry(g.prices, g.index, "MenuManager.Price1")) {
            CashPanal->setActive(true);
        } else {
            runtime().log().info("C2");
            Purchase(g);
        }
    } else if (route) {
        CashPanal->setActive(true);
    }
}

void MenuManager::Purchase(Garage g) {
    rt::Store& store = runtime().store();
    const rt::SceneObject& bus = *rt::listEntry(g.buses, g.index, g.listName);
    int32_t cash = store.read("Cash") - rt::listEntry(g.prices, g.index, "MenuManager.Price");
    // The flag and the lower cash reach the disk together, in one transaction, or not at all.
    store.write(OwnershipKey(bus), 1);
    store.write("Cash", cash);
    store.flush();
    PP->setActive(false);
    Sel->interactable = true;
    Bu->setActive(false);
    ShowCard(g);
}

// ---- registration -----------------------------------------------------------------------------

void MenuManager::describe(rt::TypeBuilder<MenuManager>& t) {
    t.field("LevelPanel", &MenuManager::LevelPanel);
    t.field("LevelPanel1", &MenuManager::LevelPanel1);
    t.field("LevelPanel2", &MenuManager::LevelPanel2);
    t.field("MainCanvas", &MenuManager::MainCanvas);
    t.field("MusicOnButton", &MenuManager::MusicOnButton);
    t.field("MusicOffButton", &MenuManager::MusicOffButton);
    t.field("CarSelection", &MenuManager::CarSelection);
    t.field("ModePanal", &MenuManager::ModePanal);
    t.field("Loading", &MenuManager::Loading);
    t.field("LoadingHint", &MenuManager::LoadingHint);
    t.field("LoadingTips", &MenuManager::LoadingTips);
    t.field("LoadingTouchTips", &MenuManager::LoadingTouchTips);
    t.field("CashPanal", &MenuManager::CashPanal);
    t.field("CarSel", &MenuManager::CarSel);
    t.field("CarSel1", &MenuManager::CarSel1);
    t.field("CamPos", &MenuManager::CamPos);
    t.field("CamPos1", &MenuManager::CamPos1);
    t.field("MainCam", &MenuManager::MainCam);
    t.field("Env", &MenuManager::Env);
    t.field("Price", &MenuManager::Price);
    t.field("Price1", &MenuManager::Price1);
    t.field("Distance", &MenuManager::Distance);
    t.field("Sel", &MenuManager::Sel);
    t.field("Bu", &MenuManager::Bu);
    t.field("Left", &MenuManager::Left);
    t.field("Right", &MenuManager::Right);
    t.field("Soun", &MenuManager::Soun);
    t.field("Cash", &MenuManager::Cash);
    t.field("P1", &MenuManager::P1);
    t.field("PP", &MenuManager::PP);
    t.field("Card", &MenuManager::Card);
    t.field("RateUrl", &MenuManager::RateUrl);
    t.field("PPUrl", &MenuManager::PPUrl);
    t.field("MoreUrl", &MenuManager::MoreUrl);
    t.op("MainMenuFunc", &MenuManager::MainMenuFunc);
    t.op("BackPressOperation", &MenuManager::BackPressOperation);
    t.op("LevelSelectioBack", &MenuManager::LevelSelectioBack);
    t.op("CarSelectioBack", &MenuManager::CarSelectioBack);
    t.op("ModeSelectioBack", &MenuManager::ModeSelectioBack);
    t.op("Level", &MenuManager::Level);
    t.op("Level1", &MenuManager::Level1);
    t.op("Level2", &MenuManager::Level2);
    t.op("CarSelFun", &MenuManager::CarSelFun);
    t.op("Selection1", &MenuManager::Selection1);
    t.op("CarSelect", &MenuManager::CarSelect);
    t.op("CarSelect1", &MenuManager::CarSelect1);
    t.op("CarSelect2", &MenuManager::CarSelect2);
}
