#include "levels/GameManager1.h"

#include "courses/CheckPointManager1.h"
#include "frontend/Modes.h"
#include "levels/LevelButtons.h"
#include "levels/LevelEnd.h"
#include "platform/core/FatalError.h"
#include "platform/core/ListEntry.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Store.h"
#include "platform/media/Renderer.h"
#include "platform/media/SkyMaterial.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/SavedProgress.h"
#include "progress/Selection.h"

rt::Ref<GameManager1> GameManager1::Instance;

namespace {
constexpr int kCompletionCash = 2500;
constexpr int kSkyChoices = 3;         // only the first three skies are drawn from
constexpr int kMusicTracks = 4;        // levels cycle through the first four tracks
constexpr int kLastLevelWithMusic = 10;
constexpr double kEngineStartDelay = 1.5; // real seconds: a pause does not hold the engine start
constexpr double kOpeningAfterEngine = 3;  // real seconds the opening card stays once the engine runs

rt::Renderer& RendererOf(rt::SceneObject& o) {
    rt::Renderer* r = o.getComponent<rt::Renderer>();
    if (!r) throw rt::FatalError("object '" + o.path() + "' has no renderer");
    return *r;
}
} // namespace

// ---- set-up -----------------------------------------------------------------------------------

void GameManager1::start() {
    rt::Runtime& runtime = this->runtime();
    if (!Instance.alive()) Instance = this;
    runtime.setTimeScale(1);
    Env->setActive(true);
    levelno = Modes::Hurdle().SelectedLevel(runtime);
    Busno = Selection::Of(runtime).Carnum;

    int sky = runtime.random().range(0, kSkyChoices);
    rt::setSkyMaterial(runtime, *rt::listEntry(SkyBoxes, sky, "GameManager1.SkyBoxes"));
    int floor = runtime.random().range(0, int(M1.size()));
    RendererOf(*Floor).setMaterials({rt::listEntry(M1, floor, "GameManager1.M1")});
    Paint();

    if (levelno >= 0 && levelno <= kLastLevelWithMusic) {
        MainSound->setClip(rt::listEntry(MS, levelno % kMusicTracks, "GameManager1.MS"));
        MainSound->play();
    }
    rt::listEntry(Levels, levelno, "GameManager1.Levels")->setActive(true);
    ActiveBus = Bus;
    // The level just activated holds the only active start point; inactive levels are skipped.
    rt::SceneObject* start = runtime.findWithTag("StartingPoint");
    if (!start) throw rt::FatalError("level " + std::to_string(levelno) + " has no active start point");
    StartingPoint = start;
    // Local values: the start points are laid out in the bus's parent frame.
    rt::Transform& bus = ActiveBus->transform();
    bus.setLocalPosition(start->transform().localPosition());
    bus.setLocalRotation(start->transform().localRotation());
    Bus->setActive(true);
    if (levelno >= 0 && size_t(levelno) < Opening.size()) LevelEnd::Say(OpeningText, Opening[size_t(levelno)]);
    startSequence(StartLevels());
}

// Busno selects a row of the table: 1 gives BusBody2, BusD2, BusUPTires2, D0221 and pintudepan2.
// Each list replaces the part's materials as a whole.
void GameManager1::Paint() {
    struct Variant {
        const Materials *body, *door, *tyres, *decals, *front;
    };
    // The rows hold pointers, so no material list is copied to build the table. A row has five
    // lists for six parts, because D02 and D022 share the decals.
    const Variant variants[kPaintVariants] = {{&BusBody1, &BusD1, &BusUPTires1, &D021, &pintudepan1},
                                              {&BusBody2, &BusD2, &BusUPTires2, &D0221, &pintudepan2},
                                              {&BusBody3, &BusD3, &BusUPTires3, &D023, &pintudepan3}};
    // Any other number is no garage bus: the bus keeps the paint the scene gives it.
    if (Busno < 0 || Busno >= kPaintVariants) return;
    const Variant& v = variants[Busno];
    RendererOf(*BusBody).setMaterials(*v.body);
    RendererOf(*BusD).setMaterials(*v.door);
    RendererOf(*BusUPTires).setMaterials(*v.tyres);
    RendererOf(*D02).setMaterials(*v.decals);
    RendererOf(*D022).setMaterials(*v.decals);
    RendererOf(*pintudepan).setMaterials(*v.front);
}

rt::Sequence GameManager1::StartLevels() {
    co_await rt::Wait::real(kEngineStartDelay);
    rt::DashboardButton* engine = StartEng->getComponent<rt::DashboardButton>();
    if (!engine) throw rt::FatalError("object '" + StartEng->path() + "' has no dashboard button");
    // The button toggles the engine: a player who has started it already keeps it running.
    rt::VehicleController* bus = engine->target();
    if (!bus || (!bus->engineRunning() && !bus->engineStarting())) engine->click();
    SetTopBanner(true);
    // The opening card says what to do and that the engine starts by itself; it goes once the
    // player has seen the engine start.
    if (!OpeningPanel.alive()) co_return;
    co_await rt::Wait::real(kOpeningAfterEngine);
    OpeningPanel->setActive(false);
}

// ---- end states -------------------------------------------------------------------------------

void GameManager1::LevelComp() {
    // The unlock runs on every call, even after a failure.
    const Mode& mode = Modes::Hurdle();
    SavedProgress::UnlockNextLevel(runtime().store(), mode.unlockKey, mode.SelectedLevel(runtime()));
    if (isFail) return;
    // One level pays once: the bus that drives through the finish twice (two finish sequences)
    // is still one completion.
    if (isComp) return;
    SavedProgress::AddCash(runtime().store(), "Cash", kCompletionCash);
    // The best is the most hits left to spare at the finish.
    if (auto* course = runtime().findObjectOfType<CheckPointManager1>())
        SavedProgress::KeepBest(runtime().store(), mode.BestKey(levelno), course->hit);
    isComp = true;
    LevelEnd::Ended(runtime(), *LevelCompeletePanal, rt::Outcome::Result::Completed, levelno, Busno);
}

void GameManager1::LevelFailed() {
    MainSound->pause();
    if (isComp || isFail) return;
    isFail = true;
    LevelEnd::Say(FailedReason, failWhy_);
    LevelEnd::Ended(runtime(), *LevelFailedPanal, rt::Outcome::Result::Failed, levelno, Busno);
}

void GameManager1::LevelFailedBecause(const std::string& why) {
    failWhy_ = why;
    LevelFailed();
    failWhy_.clear();
}

// ---- buttons ----------------------------------------------------------------------------------

void GameManager1::GameMangerUIFunc(std::string Btn_Name) {
    LevelButtons::Handle(runtime(), Btn_Name, *LevelPausedPanal, Modes::Hurdle().nextFlag);
}

void GameManager1::SetTopBanner(bool shown) { LevelButtons::SetTopBanner(runtime(), shown); }

void GameManager1::describe(rt::TypeBuilder<GameManager1>& t) {
    t.field("Env", &GameManager1::Env);
    t.field("Levels", &GameManager1::Levels);
    t.field("LevelsPar", &GameManager1::LevelsPar);
    t.field("SkyBoxes", &GameManager1::SkyBoxes);
    t.field("M1", &GameManager1::M1);
    t.field("Bus", &GameManager1::Bus);
    t.field("LevelCompeletePanal", &GameManager1::LevelCompeletePanal);
    t.field("LevelFailedPanal", &GameManager1::LevelFailedPanal);
    t.field("LevelPausedPanal", &GameManager1::LevelPausedPanal);
    t.field("MainDriveCam", &GameManager1::MainDriveCam);
    t.field("MainSound", &GameManager1::MainSound);
    t.field("Floor", &GameManager1::Floor);
    t.field("StartEng", &GameManager1::StartEng);
    t.field("MS", &GameManager1::MS);
    t.field("BusBody", &GameManager1::BusBody);
    t.field("BusD", &GameManager1::BusD);
    t.field("BusUPTires", &GameManager1::BusUPTires);
    t.field("D02", &GameManager1::D02);
    t.field("D022", &GameManager1::D022);
    t.field("pintudepan", &GameManager1::pintudepan);
    t.field("BusBody1", &GameManager1::BusBody1);
    t.field("BusBody2", &GameManager1::BusBody2);
    t.field("BusBody3", &GameManager1::BusBody3);
    t.field("BusD1", &GameManager1::BusD1);
    t.field("BusD2", &GameManager1::BusD2);
    t.field("BusD3", &GameManager1::BusD3);
    t.field("BusUPTires1", &GameManager1::BusUPTires1);
    t.field("BusUPTires2", &GameManager1::BusUPTires2);
    t.field("BusUPTires3", &GameManager1::BusUPTires3);
    t.field("D021", &GameManager1::D021);
    t.field("D0221", &GameManager1::D0221);
    t.field("D023", &GameManager1::D023);
    t.field("pintudepan1", &GameManager1::pintudepan1);
    t.field("pintudepan2", &GameManager1::pintudepan2);
    t.field("pintudepan3", &GameManager1::pintudepan3);
    t.field("FailedReason", &GameManager1::FailedReason);
    t.field("OpeningPanel", &GameManager1::OpeningPanel);
    t.field("OpeningText", &GameManager1::OpeningText);
    t.field("Opening", &GameManager1::Opening);
    t.op("LevelComp", &GameManager1::LevelComp);
    t.op("LevelFailed", &GameManager1::LevelFailed);
    t.op("GameMangerUIFunc", &GameManager1::GameMangerUIFunc);
}
