// The bus's coin-course reactions and their three timed sequences.
#include "courses/CheckPointManager2.h"

#include <string>

#include "courses/FailZone.h"
#include "levels/GameManager2.h"
#include "platform/core/FatalError.h"
#include "platform/core/ListEntry.h"
#include "platform/core/Runtime.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/TypeRegistry.h"

int CheckPointManager2::coins = 0;

namespace {

constexpr const char* kTagCheckPoint = "CheckPoint";
constexpr const char* kTagCoin = "Coin";
constexpr const char* kTagClose = "CLOSE";
constexpr const char* kTagGo = "Go";
constexpr const char* kTagPick = "Pick";
constexpr const char* kTagDrop = "Drop";
constexpr const char* kTagSpeed = "Speed";
constexpr const char* kTagFinish = "Finish";

constexpr int kCoinValue = 5;
constexpr int kPopUpChoices = 3;   // the shots show one of the first three pop-ups
constexpr int kPopUpsHidden = 4;   // "Drop" hides the first four
constexpr double kShotLead = 0.5;  // game seconds from the pop-up to the shot
constexpr double kSlowMoScale = 0.2;
constexpr double kFinishScale = 0.25;
constexpr double kBurstGap = 0.15;   // game seconds between two fireworks bursts
constexpr double kRollerGap = 0.025; // game seconds between two rollers' release
constexpr float kBoostSpeed = 50;    // metres per second along the bus's heading

// Throws with the object's path instead of returning null, so a scene object set up without a body
// can be found.
rt::RigidBody& BodyOf(rt::SceneObject& o) {
    rt::RigidBody* b = o.getComponent<rt::RigidBody>();
    if (!b) throw rt::FatalError("object '" + o.path() + "' has no rigid body");
    return *b;
}

} // namespace

GameManager2& CheckPointManager2::GM() { return *GameManager2::Instance; }

// Reacts to a volume by its tag; one with none of these tags does nothing. The "Go", "Pick" and
// "Finish" reactions are only started here and run on over later frames.
void CheckPointManager2::triggerEntered(const rt::Contact& c) {
    rt::SceneObject& volume = *c.other;
    if (volume.compareTag(kTagCheckPoint)) {
        // The volume itself is kept, so the checkpoint entered last wins, even when it lies
        // earlier on the course. Its first child is hidden, which means a checkpoint needs at
        // least one child.
        GameManager2::Check = &volume;
        volume.child(0).setActive(false);
    }
    if (volume.compareTag(kTagCoin)) {
        // Switching the coin off keeps it from being collected twice. With 10 on the counter, one
        // coin makes it 15 and the label shows "15".
        volume.setActive(false);
        coins += kCoinValue;
        GM().m_Coin_Lable->text = std::to_string(coins);
    }
    if (volume.compareTag(kTagClose)) {
        const FailZone* zone = volume.getComponent<FailZone>();
        GM().LevelFailedBecause(FailZone::Reason(zone ? zone->kind : ""));
    }
    if (volume.compareTag(kTagGo)) startSequence(Gooo());
    if (volume.compareTag(kTagPick)) startSequence(SlowMo());
    // Undoes what SlowMo set: time scale, cameras and pop-up. The index of the random pop-up is
    // not kept, so the first four entries are all hidden, and Objects needs at least four.
    if (volume.compareTag(kTagDrop)) {
        runtime().setTimeScale(1);
        GM().SlowMoBuscam->setActive(false);
        GM().MainDriveCam->setActive(true);
        for (int i = 0; i < kPopUpsHidden; ++i) rt::listEntry(Objects, i, "CheckPointManager2.Objects")->setActive(false);
    }
    if (volume.compareTag(kTagSpeed)) {
        rt::RigidBody& body = BodyOf(object());
        rt::Vec3 forward = transform().forward();
        body.addImpulse(forward * check);
        // Replaces the velocity instead of adding to it, so the bus leaves at 50 m/s (180 km/h)
        // along its heading whatever its speed or sideways slide was.
        body.setVelocity(forward * kBoostSpeed);
    }
    if (volume.compareTag(kTagFinish)) startSequence(Finish1());
}

void CheckPointManager2::ShowRandomPopUp() {
    // The upper bound is exclusive: the index is 0, 1 or 2.
    int i = runtime().random().range(0, kPopUpChoices);
    rt::listEntry(Objects, i, "CheckPointManager2.Objects")->setActive(true);
}

// ---- sequences ------------------------------------------------------------------------------

rt::Sequence CheckPointManager2::Gooo() {
    // The list as it is now; a later change of the field does not reach this release.
    std::vector<rt::Ref<rt::SceneObject>> held = rollers;
    // The first roller goes at once and the wait comes before each later one, so five rollers take
    // 4 x 0.025 = 0.1 game seconds.
    for (size_t i = 0; i < held.size(); ++i) {
        if (i > 0) co_await rt::Wait::game(kRollerGap);
        BodyOf(*held[i]).setKinematic(false);
    }
}

rt::Sequence CheckPointManager2::SlowMo() {
    ShowRandomPopUp();
    co_await rt::Wait::game(kShotLead);
    runtime().setTimeScale(kSlowMoScale);
    GM().SlowMoBuscam->setActive(true);
    GM().MainDriveCam->setActive(false);
}

rt::Sequence CheckPointManager2::Finish1() {
    ShowRandomPopUp();
    co_await rt::Wait::game(kShotLead);

    runtime().setTimeScale(kFinishScale);
    GameManager2& gm = GM();
    // Set before the fireworks, so code reading the flag sees the level as finished during the
    // whole shot.
    gm.isComp = true;
    rt::SceneObject& fireworks = *rt::listEntry(gm.FireWork1, gm.levelno, "GameManager2.FireWork1");
    fireworks.setActive(true);
    gm.SlowMoBuscam->setActive(true);
    gm.MainDriveCam->setActive(false);

    // The count of bursts is read again before each one.
    for (size_t k = 0; k < fireworks.childCount(); ++k) {
        fireworks.child(k).setActive(true);
        // Counted in slowed time: at scale 0.25, 0.15 game seconds last 0.6 real seconds.
        co_await rt::Wait::game(kBurstGap);
    }

    GM().LevelComp();
    // Frozen only after the last burst, so the bus keeps moving while the finish camera shows it.
    BodyOf(*GM().Bus).setKinematic(true);
}

void CheckPointManager2::describe(rt::TypeBuilder<CheckPointManager2>& t) {
    t.field("Objects", &CheckPointManager2::Objects);
    t.field("check", &CheckPointManager2::check);
    t.field("rollers", &CheckPointManager2::rollers);
}
