/*
 * Runs one level of the route mode from set-up to its end. start() reads the chosen level and bus
 * from the selection, places the bus at the level's start point and fills the count-down, which
 * runs only while m_startTimer is set, as the "Skip" button does. update() counts down and fails
 * the level when the time is used up, while LevelComp and LevelFailed are also registered as
 * operations. The isComp and isFail flags let only the first end pay out or show its panel.
 */
#include "levels/GameManager.h"

#include <algorithm>
#include <cmath>

#include "frontend/Modes.h"
#include "levels/CountdownLabel.h"
#include "levels/LevelButtons.h"
#include "levels/LevelEnd.h"
#include "platform/core/ListEntry.h"
#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/Store.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/SavedProgress.h"
#include "progress/Selection.h"

rt::Ref<GameManager> GameManager::Instance;
bool GameManager::m_startTimer = false;

namespace {
constexpr int kStartMinutes = 6;
constexpr int kStartSeconds = 45;
// The same span as the two constants above: 6 * 60 + 45 = 405. Change all three together, because
// update() counts this one down and derives the minutes and seconds from it.
constexpr float kStartLeftTime = 405.0f;
constexpr int kCompletionCash = 5000;
// ChangingMp3 wraps by this number and not by the length of Mp3333, so that list needs at least
// this many clips.
constexpr int kRadioTracks = 3;
const char* const kTimeUpLabel = "0 0 : 0 0";
} // namespace

// ---- set-up and count-down --------------------------------------------------------------------

void GameManager::start() {
    rt::Runtime& runtime = this->runtime();
    runtime.setTimeScale(1);
    // A manager that is still alive keeps the slot; a new one takes it only when the reference is
    // dead.
    if (!Instance.alive()) Instance = this;
    Env->setActive(true);
    levelno = Modes::Route().SelectedLevel(runtime);
    Busno = Selection::Of(runtime).Carnum;
    inst->text = rt::listEntry(Instruction, levelno, "GameManager.Instruction");
    // Has to come before the tag lookup below, which depends on this level being active.
    rt::listEntry(Levels, levelno, "GameManager.Levels")->setActive(true);
    ActiveBus = rt::listEntry(Bus, Busno, "GameManager.Bus");
    // The level just activated holds the only active start point; inactive levels are skipped.
    StartingPoint = runtime.findWithTag("StartingPoint");
    // Local values: the start points are laid out in the buses' parent frame.
    rt::Transform& bus = ActiveBus->transform();
    bus.setLocalPosition(StartingPoint->transform().localPosition());
    bus.setLocalRotation(StartingPoint->transform().localRotation());
    // An empty list leaves the vehicle's own fuel as it is. Otherwise the list is read by level
    // index, so it needs an entry for the chosen level.
    if (!StartFuel.empty())
        if (auto* vehicle = ActiveBus->getComponent<rt::VehicleController>())
            vehicle->fuel = rt::listEntry(StartFuel, levelno, "GameManager.StartFuel");
    // The bus is activated last, once its position, rotation and fuel are set.
    ActiveBus->setActive(true);
    m_startingMinutes = kStartMinutes;
    m_seconds = kStartSeconds;
    m_leftTime = kStartLeftTime;
}

void GameManager::update() {
    // With no time left this returns at once, so the time-up branch below runs once per
    // count-down.
    if (!m_startTimer || !(m_leftTime > 0)) return;
    m_leftTime -= static_cast<float>(runtime().time().deltaTime());
    m_startingMinutes = GetLeftMinutes();
    m_seconds = GetLeftSeconds();
    if (m_leftTime > 0) {
        // The text is rebuilt only when the shown minute or second changes, not on each frame. The
        // empty check covers the first pass, when there is no earlier label to reuse.
        if (label_.empty() || m_startingMinutes != labelMinutes_ || m_seconds != labelSeconds_) {
            label_ = CountdownLabel(m_startingMinutes, m_seconds);
            labelMinutes_ = m_startingMinutes;
            labelSeconds_ = m_seconds;
        }
        m_timerLabel->text = label_;
    } else {
        m_timerLabel->text = kTimeUpLabel;
        m_startTimer = false;
        // A bus whose tank ran dry stood still until the time ran out: the panel says so.
        const rt::VehicleController* vehicle = ActiveBus.alive() ? ActiveBus->getComponent<rt::VehicleController>() : nullptr;
        // Without a live bus or a vehicle controller the reason falls back to time up.
        LevelFailedBecause(vehicle && vehicle->fuel <= 0 ? LevelEnd::kOutOfFuel : LevelEnd::kTimeUp);
    }
}

// Whole minutes, rounded down: 404.3 seconds left gives 6.
int GameManager::GetLeftMinutes() { return static_cast<int>(std::floor(m_leftTime / 60.0f)); }

// The seconds beyond the whole minutes, rounded down: 404.3 leaves 44.3 and gives 44. In the last
// second of the count-down this is already 0 while the level still runs.
int GameManager::GetLeftSeconds() { return static_cast<int>(std::floor(std::fmod(m_leftTime, 60.0f))); }

// ---- end states -------------------------------------------------------------------------------

void GameManager::LevelComp() {
    // The unlock runs on every call, even after the level has ended.
    const Mode& mode = Modes::Route();
    // Goes by the level in the running selection, whereas the best below is saved under levelno,
    // read in start().
    SavedProgress::UnlockNextLevel(runtime().store(), mode.unlockKey, mode.SelectedLevel(runtime()));
    // From here on a level ends once: a repeated completion, or one after a failure, adds no cash
    // and saves no best.
    if (isComp || isFail) return;
    SavedProgress::AddCash(runtime().store(), "Cash", kCompletionCash);
    // The best is the most whole seconds left on the count-down.
    SavedProgress::KeepBest(runtime().store(), mode.BestKey(levelno), int(std::floor(std::max(m_leftTime, 0.0f))));
    // Set before the end is announced, so any further end call from there stops at the check
    // above.
    isComp = true;
    LevelEnd::Ended(runtime(), *LevelCompeletePanal, rt::Outcome::Result::Completed, levelno, Busno);
}

void GameManager::LevelFailed() {
    // Comes before the check, so the sound pauses even when the level has already ended.
    MainSound->pause();
    if (isComp || isFail) return;
    isFail = true;
    // failWhy_ is filled only during LevelFailedBecause; a direct call to LevelFailed passes an
    // empty reason.
    LevelEnd::Say(FailedReason, failWhy_);
    LevelEnd::Ended(runtime(), *LevelFailedPanal, rt::Outcome::Result::Failed, levelno, Busno);
}

// LevelFailed takes no argument, so the reason travels through failWhy_. It is cleared afterwards
// so that a later direct call does not show an old reason.
void GameManager::LevelFailedBecause(const std::string& why) {
    failWhy_ = why;
    LevelFailed();
    failWhy_.clear();
}

// ---- buttons ----------------------------------------------------------------------------------

void GameManager::GameMangerUIFunc(std::string Btn_Name) {
    // The shared level buttons get the name first; only a name they do not handle reaches the
    // check for "Skip", and other names then do nothing.
    if (LevelButtons::Handle(runtime(), Btn_Name, *LevelPausedPanal, Modes::Route().nextFlag)) return;
    if (Btn_Name == "Skip") {
        InstructionPanal->setActive(false);
        // The count-down starts here and not in start(), so reading the instructions costs no
        // time.
        m_startTimer = true;
        StartButton->setEnabled(true);
        TurnONEng->setActive(true);
        SetTopBanner(true);
    }
}

void GameManager::DooorOpen() {
    ButtonPressed = true;
    DoorOPCL->setActive(false);
}

void GameManager::ChangingMp3() {
    // Steps through the tracks in a ring: 0, 1, 2, then 0 again.
    index = index + 1 == kRadioTracks ? 0 : index + 1;
    aui->setClip(rt::listEntry(Mp3333, index, "GameManager.Mp3333"));
    aui->play();
}

void GameManager::horn() { busHorn->play(); }

void GameManager::SetTopBanner(bool shown) { LevelButtons::SetTopBanner(runtime(), shown); }

// The quoted names are plain strings, separate from the C++ identifiers: renaming a member does
// not change its registered name, so keep the odd spellings in step with whatever looks them up.
void GameManager::describe(rt::TypeBuilder<GameManager>& t) {
    t.field("Env", &GameManager::Env);
    t.field("Levels", &GameManager::Levels);
    t.field("PesMode", &GameManager::PesMode);
    t.field("Bus", &GameManager::Bus);
    t.field("LevelCompeletePanal", &GameManager::LevelCompeletePanal);
    t.field("LevelFailedPanal", &GameManager::LevelFailedPanal);
    t.field("LevelPausedPanal", &GameManager::LevelPausedPanal);
    t.field("InstructionPanal", &GameManager::InstructionPanal);
    t.field("Flicker", &GameManager::Flicker);
    t.field("BusController", &GameManager::BusController);
    t.field("MainDriveCam", &GameManager::MainDriveCam);
    t.field("TurnOFEng", &GameManager::TurnOFEng);
    t.field("TurnONEng", &GameManager::TurnONEng);
    t.field("FuelPump", &GameManager::FuelPump);
    t.field("DoorOPCL", &GameManager::DoorOPCL);
    t.field("Instruction", &GameManager::Instruction);
    t.field("StartFuel", &GameManager::StartFuel);
    t.field("StartButton", &GameManager::StartButton);
    t.field("MainSound", &GameManager::MainSound);
    t.field("m_timerLabel", &GameManager::m_timerLabel);
    t.field("inst", &GameManager::inst);
    t.field("Mp3333", &GameManager::Mp3333);
    t.field("aui", &GameManager::aui);
    t.field("busHorn", &GameManager::busHorn);
    t.field("FailedReason", &GameManager::FailedReason);
    t.op("LevelComp", &GameManager::LevelComp);
    t.op("LevelFailed", &GameManager::LevelFailed);
    t.op("GameMangerUIFunc", &GameManager::GameMangerUIFunc);
    t.op("DooorOpen", &GameManager::DooorOpen);
    t.op("ChangingMp3", &GameManager::ChangingMp3);
    t.op("horn", &GameManager::horn);
}
