// The coin course's level controller.
//
//   constants        waits, the continue's price and lift, the scene list position
//   set-up           start(), Paint
//   count-down       StartLevels, StartEngine, StartMusic
//   end states       LevelComp, LevelFailed, LevelFailedBecause, EarnedText
//   continues        Coinsss, VideoRD, NoCash, PutBusAtCheck
//   buttons          GameMangerUIFunc, the top banner, the video button's ad
#include "levels/GameManager2.h"

#include "ads/ADManager.h"
#include "audio/AudioManagerBG.h"
#include "courses/CheckPointManager2.h"
#include "frontend/Modes.h"
#include "levels/LevelButtons.h"
#include "levels/LevelEnd.h"
#include "platform/core/FatalError.h"
#include "platform/core/ListEntry.h"
#include "platform/core/Runtime.h"
#include "platform/core/Store.h"
#include "platform/media/Renderer.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/SavedProgress.h"
#include "progress/Selection.h"

rt::Ref<GameManager2> GameManager2::Instance;
rt::Ref<rt::SceneObject> GameManager2::Check;

namespace {
constexpr int kSkyChoices = 3;
constexpr int kCoinPerCash = 2;       // cash paid per coin at completion
constexpr int kContinuePrice = 50;    // coins
constexpr float kRespawnLift = 0.2f;  // above the checkpoint, so the bus drops onto the road
constexpr double kCountDownLead = 3;  // real seconds before the first picture
constexpr double kPictureTime = 1;    // real seconds per picture
constexpr double kNoCashShown = 1;    // game seconds

void SetMaterials(rt::SceneObject& part, const std::vector<rt::Ref<rt::Material>>& list) {
    rt::Renderer* r = part.getComponent<rt::Renderer>();
    if (!r) throw rt::FatalError("bus part '" + part.path() + "' has no renderer");
    r->setMaterials(list);
}

// A wing has one material: the first slot is replaced, the others stay.
void SetMaterial(rt::SceneObject& part, const rt::Ref<rt::Material>& m) {
    rt::Renderer* r = part.getComponent<rt::Renderer>();
    if (!r) throw rt::FatalError("bus part '" + part.path() + "' has no renderer");
    std::vector<rt::Ref<rt::Material>> list = r->materials();
    if (list.empty()) list.resize(1);
    list[0] = m;
    r->setMaterials(std::move(list));
}
} // namespace

// ---- set-up ---------------------------------------------------------------------------------

void GameManager2::start() {
    rt::Runtime& runtime = this->runtime();
    runtime.setTimeScale(1);
    if (!Instance.alive()) Instance = this;
    levelno = Modes::Coins().SelectedLevel(runtime);
    Busno = Selection::Of(runtime).Carnum;
    int sky = runtime.random().range(0, kSkyChoices);
    runtime.activeScene().setSkyMaterial(rt::listEntry(SkyBoxes, sky, "GameManager2.SkyBoxes").get());
    Paint();
    rt::listEntry(Levels, levelno, "GameManager2.Levels")->setActive(true);
    ActiveBus = Bus;
    // The level just activated holds the only active start point.
    StartingPoint = runtime.findWithTag("StartingPoint");
    if (!StartingPoint) throw rt::FatalError("level " + std::to_string(levelno) + " has no active StartingPoint");
    rt::Transform& bus = Bus->transform();
    bus.setLocalPosition(StartingPoint->transform().localPosition());
    bus.setLocalEulerAngles(StartingPoint->transform().localEulerAngles());
    Bus->setActive(true);
    Check = StartingPoint;
    if (levelno >= 0 && size_t(levelno) < Opening.size()) LevelEnd::Say(OpeningText, Opening[size_t(levelno)]);
    startSequence(StartLevels());
}

void GameManager2::Paint() {
    const std::vector<rt::Ref<rt::Material>>* lists[3][5] = {
        {&BusBody1, &BusD1, &BusUPTires1, &D021, &pintudepan1},
        {&BusBody2, &BusD2, &BusUPTires2, &D0221, &pintudepan2},
        {&BusBody3, &BusD3, &BusUPTires3, &D023, &pintudepan3},
    };
    // Any other variant leaves the bus as the scene painted it.
    if (Busno < 0 || Busno > 2) return;
    const auto& v = lists[Busno];
    SetMaterials(*BusBody, *v[0]);
    SetMaterials(*BusD, *v[1]);
    SetMaterials(*BusUPTires, *v[2]);
    SetMaterials(*D02, *v[3]);
    SetMaterials(*D022, *v[3]);
    SetMaterials(*pintudepan, *v[4]);
    const rt::Ref<rt::Material>& wing = rt::listEntry(Wings, Busno, "GameManager2.Wings");
    SetMaterial(*LW, wing);
    SetMaterial(*RW, wing);
}

// ---- count-down -----------------------------------------------------------------------------
// Real-time waits: neither "Pause" nor slow motion stretches the start.

rt::Sequence GameManager2::StartLevels() {
    BusBodyOf().setKinematic(true);
    co_await rt::Wait::real(kCountDownLead);

    CountDown->object().setActive(true);
    CountDown->setPicture(Three);
    AudioManagerBG::instance1234->PlayCount();
    co_await rt::Wait::real(kPictureTime);

    CountDown->setPicture(Two);
    co_await rt::Wait::real(kPictureTime);

    CountDown->setPicture(One);
    co_await rt::Wait::real(kPictureTime);

    CountDown->setPicture(Go);
    StartEngine();
    co_await rt::Wait::real(kPictureTime);

    AudioManagerBG::instance1234->StopCount();
    CountDown->object().setActive(false);
    BusBodyOf().setKinematic(false);
    StartMusic();
    SetTopBanner(true);
}

// The click toggles the engine, so a player who switched it on during the count-down would
// have it switched off by "Go": the button is clicked only when the engine is off.
void GameManager2::StartEngine() {
    rt::DashboardButton* button = StartEng->getComponent<rt::DashboardButton>();
    if (!button) throw rt::FatalError("StartEng '" + StartEng->path() + "' has no dashboard button");
    rt::VehicleController* engine = button->target();
    if (engine && (engine->engineRunning() || engine->engineStarting())) return;
    button->click();
}

void GameManager2::StartMusic() {
    AudioManagerBG& music = *AudioManagerBG::instance1234;
    switch (levelno) {
    case 0: case 4: case 8: music.GamStar(); break;
    case 1: case 5: case 9: music.GamStar1(); break;
    case 2: case 6: music.GamStar2(); break;
    case 3: case 7: music.GamStar3(); break;
    default: break; // no track for a level past the tenth
    }
}

// ---- end states -----------------------------------------------------------------------------

void GameManager2::LevelComp() {
    // The unlock runs on every call, even while the level is failed.
    const Mode& mode = Modes::Coins();
    SavedProgress::UnlockNextLevel(runtime().store(), mode.unlockKey, mode.SelectedLevel(runtime()));
    if (isFail) return;
    // isComp is not a guard here: the finish sets it before calling. A second finish entry of
    // the same level shows the panel again but pays nothing more.
    if (!paid_) {
        paid_ = true;
        const int64_t pay = int64_t(CheckPointManager2::coins) * kCoinPerCash;
        SavedProgress::AddCash(runtime().store(), "Cash", pay);
        LevelEnd::Say(Earned, EarnedText(pay, CheckPointManager2::coins));
        SavedProgress::KeepBest(runtime().store(), mode.BestKey(levelno), CheckPointManager2::coins);
        LevelEnd::Tell(runtime(), rt::Outcome::Result::Completed, levelno, Busno);
    }
    isComp = true;
    LevelEnd::ShowPanel(runtime(), *LevelCompeletePanal);
}

void GameManager2::LevelFailed() {
    if (isComp || isFail) return;
    isFail = true;
    LevelEnd::Say(FailedReason, failWhy_);
    LevelEnd::Ended(runtime(), *LevelFailedPanal, rt::Outcome::Result::Failed, levelno, Busno);
}

void GameManager2::LevelFailedBecause(const std::string& why) {
    failWhy_ = why;
    LevelFailed();
    failWhy_.clear();
}

std::string GameManager2::EarnedText(int64_t cash, int coins) {
    return LevelEnd::EarnedText(cash) + " for " + std::to_string(coins) + (coins == 1 ? " coin" : " coins");
}

// ---- continues ------------------------------------------------------------------------------

void GameManager2::Coinsss() {
    if (CheckPointManager2::coins < kContinuePrice) {
        startSequence(NoCash());
        return;
    }
    runtime().setTimeScale(1);
    CheckPointManager2::coins -= kContinuePrice;
    m_Coin_Lable->text = std::to_string(CheckPointManager2::coins);
    PutBusAtCheck();
}

// Shows no advertisement itself: the video button asks for one (AskForVideo) before this runs.
void GameManager2::VideoRD() { PutBusAtCheck(); }

void GameManager2::PutBusAtCheck() {
    rt::RigidBody& body = BusBodyOf();
    body.setKinematic(true);
    const rt::Transform& check = Check->transform();
    rt::Vec3 at = check.localPosition();
    at.y += kRespawnLift;
    rt::Transform& bus = Bus->transform();
    bus.setLocalPosition(at);
    bus.setLocalEulerAngles(check.localEulerAngles());
    isComp = false;
    isFail = false;
    LevelFailedPanal->setActive(false);
    body.setKinematic(false);
    // The bus comes back at rest: the motion it had when it failed (falling into the water,
    // say) would otherwise carry it off the checkpoint.
    body.setVelocity({});
    body.setAngularVelocity({});
}

rt::Sequence GameManager2::NoCash() {
    NoCashPanal->setActive(true);
    co_await rt::Wait::game(kNoCashShown);
    NoCashPanal->setActive(false);
}

rt::RigidBody& GameManager2::BusBodyOf() {
    rt::RigidBody* body = ActiveBus->getComponent<rt::RigidBody>();
    if (!body) throw rt::FatalError("bus '" + ActiveBus->path() + "' has no rigid body");
    return *body;
}

// ---- buttons --------------------------------------------------------------------------------

void GameManager2::GameMangerUIFunc(std::string Btn_Name) {
    LevelButtons::Handle(runtime(), Btn_Name, *LevelPausedPanal, Modes::Coins().nextFlag);
}

void GameManager2::SetTopBanner(bool shown) { LevelButtons::SetTopBanner(runtime(), shown); }

// The video button: the facade plays a rewarded video where one is ready; the continue itself
// is granted whatever the video does, as the free continue promises.
void GameManager2::AskForVideo() {
    rt::Ref<ADManager> ads = ADManager::Instance(runtime());
    if (ads.alive() && ads->isRewardedVideoAvailable()) ads->ShowPrimaryRewardedVideo();
    VideoRD();
}

void GameManager2::describe(rt::TypeBuilder<GameManager2>& t) {
    t.field("Levels", &GameManager2::Levels);
    t.field("SkyBoxes", &GameManager2::SkyBoxes);
    t.field("Bus", &GameManager2::Bus);
    t.field("LevelCompeletePanal", &GameManager2::LevelCompeletePanal);
    t.field("LevelFailedPanal", &GameManager2::LevelFailedPanal);
    t.field("LevelPausedPanal", &GameManager2::LevelPausedPanal);
    t.field("NoCashPanal", &GameManager2::NoCashPanal);
    t.field("MainDriveCam", &GameManager2::MainDriveCam);
    t.field("SlowMoBuscam", &GameManager2::SlowMoBuscam);
    t.field("StartEng", &GameManager2::StartEng);
    t.field("CountDown", &GameManager2::CountDown);
    t.field("Three", &GameManager2::Three);
    t.field("Two", &GameManager2::Two);
    t.field("One", &GameManager2::One);
    t.field("Go", &GameManager2::Go);
    t.field("m_Coin_Lable", &GameManager2::m_Coin_Lable);
    t.field("BusBody", &GameManager2::BusBody);
    t.field("BusD", &GameManager2::BusD);
    t.field("BusUPTires", &GameManager2::BusUPTires);
    t.field("D02", &GameManager2::D02);
    t.field("D022", &GameManager2::D022);
    t.field("pintudepan", &GameManager2::pintudepan);
    t.field("LW", &GameManager2::LW);
    t.field("RW", &GameManager2::RW);
    t.field("BusBody1", &GameManager2::BusBody1);
    t.field("BusBody2", &GameManager2::BusBody2);
    t.field("BusBody3", &GameManager2::BusBody3);
    t.field("BusD1", &GameManager2::BusD1);
    t.field("BusD2", &GameManager2::BusD2);
    t.field("BusD3", &GameManager2::BusD3);
    t.field("BusUPTires1", &GameManager2::BusUPTires1);
    t.field("BusUPTires2", &GameManager2::BusUPTires2);
    t.field("BusUPTires3", &GameManager2::BusUPTires3);
    t.field("D021", &GameManager2::D021);
    t.field("D0221", &GameManager2::D0221);
    t.field("D023", &GameManager2::D023);
    t.field("pintudepan1", &GameManager2::pintudepan1);
    t.field("pintudepan2", &GameManager2::pintudepan2);
    t.field("pintudepan3", &GameManager2::pintudepan3);
    t.field("Wings", &GameManager2::Wings);
    t.field("FireWork1", &GameManager2::FireWork1);
    t.field("FailedReason", &GameManager2::FailedReason);
    t.field("Earned", &GameManager2::Earned);
    t.field("OpeningText", &GameManager2::OpeningText);
    t.field("Opening", &GameManager2::Opening);
    t.op("LevelComp", &GameManager2::LevelComp);
    t.op("LevelFailed", &GameManager2::LevelFailed);
    t.op("GameMangerUIFunc", &GameManager2::GameMangerUIFunc);
    t.op("Coinsss", &GameManager2::Coinsss);
    t.op("VideoRD", &GameManager2::VideoRD);
    t.op("AskForVideo", &GameManager2::AskForVideo);
}
