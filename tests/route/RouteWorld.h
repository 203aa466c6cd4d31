/*
 * Gives route tests a complete level that they can step by hand. The constructor stores the level
 * number, builds the controller, voices, checkpoint chain and bus in that order, the controller
 * coming first because the bus is handed to it, and runs one frame. A test then passes contacts
 * straight to the bus's CheckPointManager with enter, stay, leave and collide, moves game time
 * with runFor or runUntil, and reads the outcome from the public pointers and small query methods.
 * The chain and the bus are filled in while inactive and woken last, so their set-up finds the
 * lists in place.
 */
#pragma once
// A small route-mode level built in code: a level controller (inactive, so its own set-up does
// not run; its singleton is set by hand), the voice player, a checkpoint chain per level and a
// bus carrying CheckPointManager with per-level markers and passenger groups for levels 0 to 8.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/WayPointScript.h"
#include "levels/GameManager.h"
#include "platform/core/Contact.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Text.h"
#include "platform/core/Store.h"
#include "progress/Selection.h"
#include "route/CheckPointManager.h"
#include "route/CollVoices.h"
#include "route/MyPathManager.h"

struct RouteWorldOptions {
    std::vector<std::string> chainTags = {"CheckPoint", "CheckPoint", "CheckPoint"};
    int waiting = 2;  // passengers per waiting group
    int seated = 4;   // passengers per seated group
    int pesModes = 3; // passenger-reaction objects
};

class RouteWorld {
public:
    static constexpr int kLevels = 9;
    static constexpr double kStep = 0.05; // sequence timing only needs coarse frames

    // Declared first, so it is built before and destroyed after the references held in chain.
    // Sharing the name rt with the namespace works because lookup of a name before :: skips
    // variables.
    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
    RouteWorldOptions opt;

    GameManager* gm = nullptr;
    rt::AudioSource* voice = nullptr;
    MyPathManager* path = nullptr;
    rt::SceneObject* bus = nullptr;
    CheckPointManager* cpm = nullptr;
    rt::RigidBody* body = nullptr;

    // Controller objects.
    rt::SceneObject *flicker = nullptr, *controls = nullptr, *driveCam = nullptr, *turnOff = nullptr,
                    *fuelPump = nullptr, *doorButton = nullptr, *completePanel = nullptr, *failedPanel = nullptr;
    rt::Animator* startButton = nullptr;
    // Bus objects.
    rt::SceneObject *door = nullptr, *pickCam = nullptr, *doorCam = nullptr;
    rt::Animator* fuelAnim = nullptr;
    std::vector<rt::SceneObject*> gates;
    std::vector<rt::Ref<rt::SceneObject>> chain; // checkpoints of the selected level, in chain order

    // The level has to be 0 to 8: the per-level lists have nine entries, and for another number
    // chain would stay empty.
    explicit RouteWorld(int level, RouteWorldOptions o = {}) : opt(std::move(o)) {
        Selection::Of(rt).Level_num = level;
        buildController(level);
        buildVoices();
        buildChain(level);
        buildBus();
        rt.frame(kStep); // start phase: voices, bus set-up, the walkers it shows
    }

    double now() { return rt.time().time(); }
    // The 1e-9 slack absorbs rounding in the summed steps: 0.5 s is ten frames, and without it a
    // sum just under the end would add an eleventh.
    void runFor(double seconds) {
        double end = now() + seconds;
        while (now() + 1e-9 < end) rt.frame(kStep);
    }
    // Runs frames until the condition holds; returns the game time of that frame (or -1).
    double runUntil(const std::function<bool()>& done, double limit = 120) {
        double end = now() + limit;
        // Tested before the first frame, so a condition that already holds returns the current
        // time without moving it.
        while (!done()) {
            if (now() > end) return -1;
            rt.frame(kStep);
        }
        return now();
    }

    // Makes a new object on each call, so keep the reference to leave the same volume later. It is
    // given no collider or position; yaw is the heading that the bus's own is measured against.
    rt::SceneObject& volume(const std::string& tag, float yaw = 0) {
        rt::SceneObject& v = rt.createObject(tag + "Volume");
        v.setTag(tag);
        v.transform().setLocalEulerAngles({0, yaw, 0});
        return v;
    }
    static rt::Contact with(rt::SceneObject& other) {
        rt::Contact c;
        c.other = &other;
        return c;
    }
    // These call the handlers directly, without a physics step, so each call is exactly one event;
    // a lasting stay has to be repeated by the test.
    void enter(rt::SceneObject& v) { cpm->triggerEntered(with(v)); }
    void stay(rt::SceneObject& v) { cpm->triggerStayed(with(v)); }
    void leave(rt::SceneObject& v) { cpm->triggerLeft(with(v)); }
    void collide(rt::SceneObject& v) { cpm->collisionBegan(with(v)); }

    // Names the clip last set on the source whether or not it is still playing, so it takes the
    // play count to tell that a prompt was repeated.
    std::string lastPrompt() const { return voice->clip ? voice->clip->name() : ""; }
    bool doorOpen() const { return door->getComponent<rt::Animator>()->getBool("Open"); }
    bool gateOpen(int i) const { return gates[size_t(i)]->getComponent<rt::Animator>()->getBool("Open"); }
    bool busLocked() const { return body->constraints() == rt::RigidBody::FreezeAll; }
    static WayPointScript& walker(rt::SceneObject& passenger) { return *passenger.getComponent<WayPointScript>(); }

private:
    std::vector<std::unique_ptr<rt::AudioClip>> clips_;
    rt::SceneObject* waypoint_ = nullptr;

    // Deactivated before any component is added, so what is added later does not run its set-up
    // until setActive(true).
    rt::SceneObject& hidden(const std::string& name) {
        rt::SceneObject& o = rt.createObject(name);
        o.setActive(false);
        return o;
    }
    // Place and heading differ by level, and each tag has its own z, so a position check can tell
    // markers apart: Go for level 7 is at (70, 0, 20) with yaw 75.
    rt::SceneObject& marker(const std::string& tag, int level, float z) {
        rt::SceneObject& m = hidden(tag + std::to_string(level));
        m.setTag(tag);
        m.transform().setLocalPosition({float(level) * 10, 0, z});
        m.transform().setLocalEulerAngles({0, float(level) * 10 + 5, 0});
        return m;
    }
    // A group of passengers; each has a first child (what hides when it starts walking), an
    // animator and a walker that never arrives (speed 0), so a started walk stays visible.
    rt::SceneObject& group(const std::string& name, int count) {
        rt::SceneObject& g = hidden(name);
        for (int i = 0; i < count; ++i) {
            rt::SceneObject& p = g.addChild(name + "P" + std::to_string(i));
            p.addChild("Marker");
            p.addComponent<rt::Animator>();
            auto& w = p.addComponent<WayPointScript>();
            // Needs waypoint_ to be set, which is why buildBus makes the waypoint before any
            // group.
            w.MovToW = {waypoint_};
            w.LookAtPoint = waypoint_;
            w.Distence = 0.1f;
        }
        return g;
    }

    void buildController(int level) {
        rt::SceneObject& ctl = hidden("Controller");
        gm = &ctl.addComponent<GameManager>();
        flicker = &hidden("Flicker");
        controls = &rt.createObject("BusController");
        driveCam = &rt.createObject("MainDriveCam");
        turnOff = &hidden("TurnOFEng");
        fuelPump = &hidden("FuelPump");
        doorButton = &hidden("DoorOPCL");
        completePanel = &hidden("LevelCompeletePanal");
        failedPanel = &hidden("LevelFailedPanal");
        rt::SceneObject& sb = rt.createObject("StartButton");
        startButton = &sb.addComponent<rt::Animator>();
        startButton->setEnabled(false);
        gm->Flicker = flicker;
        gm->BusController = controls;
        gm->MainDriveCam = driveCam;
        gm->TurnOFEng = turnOff;
        gm->FuelPump = fuelPump;
        gm->DoorOPCL = doorButton;
        gm->LevelCompeletePanal = completePanel;
        gm->LevelFailedPanal = failedPanel;
        gm->FailedReason = &failedPanel->addChild("Reason").addComponent<rt::Text>();
        gm->StartButton = startButton;
        gm->MainSound = &rt.createObject("MainSound").addComponent<rt::AudioSource>();
        for (int i = 0; i < opt.pesModes; ++i) gm->PesMode.push_back(&hidden("PesMode" + std::to_string(i)));
        gm->levelno = level;
        // Static, so each new world points it at its own controller; only one world can be in use
        // at a time.
        GameManager::Instance = gm;
    }

    void buildVoices() {
        rt::SceneObject& v = rt.createObject("Voices");
        voice = &v.addComponent<rt::AudioSource>();
        auto& voices = v.addComponent<CollVoices>();
        // The order fixes each clip's index in cli, from left at 0 to drop at 5.
        for (const char* name : {"left", "right", "straight", "letsgo", "pick", "drop"}) {
            clips_.push_back(std::make_unique<rt::AudioClip>(name, 1.0));
            // clips_ owns the clips; when it grows it moves its pointers and not the clips, so the
            // plain pointers in cli stay valid.
            voices.cli.push_back(clips_.back().get());
        }
    }

    void buildChain(int level) {
        rt::SceneObject& p = hidden("Path");
        path = &p.addComponent<MyPathManager>();
        for (int l = 0; l < kLevels; ++l) {
            rt::SceneObject& g = rt.createObject("Checkpoints" + std::to_string(l));
            for (size_t i = 0; i < opt.chainTags.size(); ++i) {
                rt::SceneObject& cp = g.addChild("CP" + std::to_string(i));
                cp.setTag(opt.chainTags[i]);
                if (l == level) chain.push_back(&cp);
            }
            path->CheckPointManager.push_back(&g);
        }
        p.setActive(true); // wake: builds the chain
    }

    void buildBus() {
        waypoint_ = &rt.createObject("Waypoint");
        waypoint_->transform().setLocalPosition({0, 0, 100});

        bus = &hidden("Bus");
        body = &bus->addComponent<rt::RigidBody>();
        // No ground is built, so with gravity on the bus would sink from frame to frame and miss
        // the marker positions the tests compare.
        body->useGravity = false;
        cpm = &bus->addComponent<CheckPointManager>();
        gm->ActiveBus = bus;

        for (int l = 0; l < kLevels; ++l) {
            cpm->Stop.push_back(&marker("Stop", l, 50));
            cpm->Go.push_back(&marker("Go", l, 20));
            cpm->Pessenger.push_back(&group("Waiting" + std::to_string(l), opt.waiting));
            cpm->LevelPessenger.push_back(&group("Seated" + std::to_string(l), opt.seated));
        }
        // The second stops belong to levels 7 and 8, so entry i takes its place from level 7 + i:
        // Go1[1] is at (80, 0, 30).
        for (int i = 0; i < 2; ++i) {
            cpm->Go1.push_back(&marker("Go1", 7 + i, 30));
            cpm->Pessenger1.push_back(&group("Waiting2nd" + std::to_string(i), opt.waiting));
        }
        for (int i = 0; i < 5; ++i) {
            gates.push_back(&rt.createObject("Gate" + std::to_string(i)));
            gates.back()->addComponent<rt::Animator>();
            cpm->OpenGate.push_back(gates.back());
        }
        door = &rt.createObject("BussDoor");
        door->addComponent<rt::Animator>();
        cpm->BussDoor = door;
        pickCam = &hidden("BusPickCam");
        doorCam = &hidden("BusDoorCam");
        cpm->BusPickCam = pickCam;
        cpm->BusDoorCam = doorCam;
        fuelAnim = &rt.createObject("FuelAnim").addComponent<rt::Animator>();
        fuelAnim->setEnabled(false);
        cpm->ani = fuelAnim;

        // Has to come last: on waking, the component works on the marker and passenger lists
        // filled above.
        bus->setActive(true);
    }
};
