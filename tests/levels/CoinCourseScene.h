/*
 * Builds a coin-course level in code and runs it frame by frame for tests. The builder makes the
 * levels, bus, rollers, panels and music first, then hands references to them to the checkpoint
 * handler on the bus and to the level controller. The fixture stores the selected level, bus and
 * coin count before it loads the scene, so the set-up finds them, and then runs one frame. The
 * coin count is static and outlives a fixture, so it is cleared on destruction. Tests then advance
 * real or game time, pass tagged volumes to the checkpoint handler and look objects up by path.
 */
#pragma once
// A small coin-course scene ("SampleScene2"), wired the way the generated one is, with a
// fixture that loads it through a scene list (so "Restart" reloads it) and steps it with a
// fixed frame. Levels 0 to 10 (the eleventh has no music); level n's fireworks have
// kBursts[n % 3] bursts. The bus and the levels sit under parents that are moved, so a copy
// of world values would put the bus somewhere else than a copy of local values.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManagerBG.h"
#include "courses/CheckPointManager2.h"
#include "levels/GameManager2.h"
#include "levels/TestScenes.h"
#include "platform/core/Contact.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Material.h"
#include "platform/media/Picture.h"
#include "platform/media/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Selection.h"

namespace coincourse {

constexpr int kLevels = 11;
// Picked by level modulo 3: levels 0, 3, 6 and 9 get five bursts, levels 2, 5 and 8 get two, and
// levels 1, 4, 7 and 10 get a fireworks object with no children.
constexpr int kBursts[3] = {5, 0, 2};
constexpr int kRollers = 3;

inline void build(rt::Scene& s) {
    // The scene owns the assets made here, and the helpers hand out pointers into it. Nothing is
    // cached by name: asking twice for one name makes two assets.
    auto clip = [&](const std::string& n) { return &s.addAsset(std::make_unique<rt::AudioClip>(n, 60.0)); };
    auto mat = [&](const std::string& n) { return rt::Ref<rt::Material>(&s.addAsset(std::make_unique<rt::Material>(n))); };
    auto pic = [&](const std::string& n) { return &s.addAsset(std::make_unique<rt::Picture>(n, n + ".png")); };
    // The scene starts without a sky, so a sky found later was set after the build.
    s.setSkyMaterial(nullptr);

    rt::SceneObject& levels = s.createRoot("Levels");
    std::vector<rt::Ref<rt::SceneObject>> levelRefs, fireworks;
    for (int i = 0; i < kLevels; ++i) {
        rt::SceneObject& level = levels.addChild("Level" + std::to_string(i));
        // Levels start hidden, so one that shows has been switched on since.
        level.setActive(false);
        rt::SceneObject& start = level.addChild("Start");
        start.setTag("StartingPoint");
        // Place and heading both depend on the level, so a bus put at the wrong start point is
        // noticed: level 2 starts at x 20 and faces 60 degrees, level 3 at x 30 and 90 degrees.
        start.transform().setLocalPosition({10.0f * float(i), 0, 5});
        start.transform().setLocalEulerAngles({0, 30.0f * float(i), 0});
        for (int c = 0; c < 2; ++c) {
            rt::SceneObject& cp = level.addChild("CP" + std::to_string(c));
            cp.setTag("CheckPoint");
            // x tells the level and z the checkpoint: CP1 of level 3 is at (3, 1, 150), turned 100
            // degrees.
            cp.transform().setLocalPosition({float(i), 1, 100.0f + 50.0f * float(c)});
            cp.transform().setLocalEulerAngles({0, 90.0f + 10.0f * float(c), 0});
            cp.addChild("Marker");
        }
        for (int c = 0; c < 3; ++c) level.addChild("Coin" + std::to_string(c)).setTag("Coin");
        rt::SceneObject& fw = level.addChild("Fireworks");
        fw.setActive(false);
        // The bursts are hidden as well as their parent, so switching on the parent alone shows
        // none of them.
        for (int b = 0; b < kBursts[i % 3]; ++b) fw.addChild("Burst" + std::to_string(b)).setActive(false);
        // Both lists grow once per level, so index i means level i in each.
        levelRefs.emplace_back(&level);
        fireworks.emplace_back(&fw);
    }
    levels.transform().setLocalPosition({0, 0, 0});

    rt::SceneObject& world = s.createRoot("World");
    world.transform().setLocalPosition({100, 0, 0});
    world.transform().setLocalEulerAngles({0, 90, 0});
    rt::SceneObject& bus = world.addChild("Bus");
    bus.setTag("Player");
    bus.setActive(false);
    auto& body = bus.addComponent<rt::RigidBody>();
    body.mass = 1000;
    // The scene has no ground, so gravity would pull the bus away from where it was put.
    body.useGravity = false;
    bus.addComponent<rt::Collider>();
    auto& vehicle = bus.addComponent<rt::VehicleController>();
    // The order matters: the controller's part fields are filled from this list by index further
    // down.
    const char* parts[] = {"BusBody", "BusD", "BusUPTires", "D02", "D022", "pintudepan", "LW", "RW"};
    std::vector<rt::SceneObject*> partObjects;
    for (const char* p : parts) {
        rt::SceneObject& o = bus.addChild(p);
        // Two slots with different names let a test tell by name whether a part still wears its
        // scene materials.
        o.addComponent<rt::Renderer>().setMaterials({mat(std::string("Scene") + p), mat(std::string("Second") + p)});
        partObjects.push_back(&o);
    }

    // The rollers, held until "Go".
    std::vector<rt::Ref<rt::SceneObject>> rollers;
    for (int r = 0; r < kRollers; ++r) {
        rt::SceneObject& o = s.createRoot("Roller" + std::to_string(r));
        auto& rb = o.addComponent<rt::RigidBody>();
        // A kinematic body is not moved by forces, which is what holds a roller in place until
        // this flag is cleared.
        rb.kinematic = true;
        rb.useGravity = false;
        o.addComponent<rt::Collider>();
        o.transform().setLocalPosition({50.0f + 10.0f * float(r), 0, 0});
        rollers.emplace_back(&o);
    }

    rt::SceneObject& ui = s.createRoot("UI");
    auto hidden = [&](const char* name) -> rt::SceneObject& {
        rt::SceneObject& o = ui.addChild(name);
        o.setActive(false);
        return o;
    };
    rt::SceneObject& complete = hidden("Complete");
    rt::SceneObject& failed = hidden("Failed");
    rt::SceneObject& paused = hidden("Paused");
    rt::SceneObject& noCash = hidden("NoCash");
    rt::SceneObject& countDown = hidden("CountDown");
    auto& image = countDown.addComponent<rt::Image>();
    auto& label = ui.addChild("Coins").addComponent<rt::Text>();
    // A placeholder text, so a test can see when the coin label has been written.
    label.text = "coins";
    std::vector<rt::Ref<rt::SceneObject>> popUps;
    for (int p = 0; p < 4; ++p) popUps.emplace_back(&hidden(("PopUp" + std::to_string(p)).c_str()));
    rt::SceneObject& engineButton = ui.addChild("Engine");
    engineButton.addComponent<rt::DashboardButton>().vehicle = &vehicle;

    rt::SceneObject& driveCam = s.createRoot("MainDriveCam");
    rt::SceneObject& slowCam = s.createRoot("SlowMoBuscam");
    slowCam.setActive(false);

    rt::SceneObject& music = s.createRoot("Music");
    music.addComponent<rt::AudioSource>();
    auto& player = music.addComponent<AudioManagerBG>();
    player.GamStart = clip("Track0");
    player.GamStart1 = clip("Track1");
    player.GamStart2 = clip("Track2");
    player.GamStart3 = clip("Track3");
    player.CutSceneMusic = clip("Cut");
    player.CountDownSou = clip("Count");

    // Sits on the bus itself, which is why the fixture finds it at the bus's path.
    auto& cpm = bus.addComponent<CheckPointManager2>();
    cpm.Objects = popUps;
    cpm.check = 0;
    cpm.rollers = rollers;

    // Added last, when the objects it refers to exist.
    auto& gm = s.createRoot("Controller").addComponent<GameManager2>();
    gm.Levels = levelRefs;
    gm.SkyBoxes = {mat("Sky0"), mat("Sky1"), mat("Sky2"), mat("Sky3")};
    gm.Bus = &bus;
    gm.LevelCompeletePanal = &complete;
    gm.LevelFailedPanal = &failed;
    gm.LevelPausedPanal = &paused;
    gm.NoCashPanal = &noCash;
    gm.MainDriveCam = &driveCam;
    gm.SlowMoBuscam = &slowCam;
    gm.StartEng = &engineButton;
    gm.CountDown = &image;
    gm.Three = pic("Three");
    gm.Two = pic("Two");
    gm.One = pic("One");
    gm.Go = pic("Go");
    gm.m_Coin_Lable = &label;
    // Indices follow the order of the parts array: 0 is BusBody, 5 is pintudepan, 7 is RW.
    gm.BusBody = partObjects[0];
    gm.BusD = partObjects[1];
    gm.BusUPTires = partObjects[2];
    gm.D02 = partObjects[3];
    gm.D022 = partObjects[4];
    gm.pintudepan = partObjects[5];
    gm.LW = partObjects[6];
    gm.RW = partObjects[7];
    // A list has two materials, one for each slot of a bus part: "BusD2" gives "BusD2a" and
    // "BusD2b".
    auto lists = [&](const std::string& name) {
        return std::vector<rt::Ref<rt::Material>>{mat(name + "a"), mat(name + "b")};
    };
    // Three lists per part, one for each paint variant. The D02 and D022 fields are part objects,
    // so the lists for those parts are D021, D0221 and D023.
    gm.BusBody1 = lists("BusBody1"), gm.BusBody2 = lists("BusBody2"), gm.BusBody3 = lists("BusBody3");
    gm.BusD1 = lists("BusD1"), gm.BusD2 = lists("BusD2"), gm.BusD3 = lists("BusD3");
    gm.BusUPTires1 = lists("BusUPTires1"), gm.BusUPTires2 = lists("BusUPTires2"), gm.BusUPTires3 = lists("BusUPTires3");
    gm.D021 = lists("D021"), gm.D0221 = lists("D0221"), gm.D023 = lists("D023");
    gm.pintudepan1 = lists("pintudepan1"), gm.pintudepan2 = lists("pintudepan2"), gm.pintudepan3 = lists("pintudepan3");
    gm.Wings = {mat("Wing0"), mat("Wing1"), mat("Wing2")};
    gm.FireWork1 = fireworks;
}

// The scene loaded at `level` with paint variant `bus`, its first frame run.
class World {
public:
    static constexpr double kDt = 1.0 / 60.0;

    // The selection and the coins must be in place before the load. Changing them afterwards would
    // leave the first set-up with the old values.
    explicit World(int level = 0, int bus = 0, int coins = 0) {
        Selection::Of(rt).Level_num2 = level;
        Selection::Of(rt).Carnum = bus;
        CheckPointManager2::coins = coins;
        auto scenes = std::make_unique<TestScenes>();
        scenes->add("Menu", [](rt::Scene&) {});
        scenes->add("SampleScene2", build);
        rt.setSceneSource(std::move(scenes));
        rt.loadSceneNow("SampleScene2");
        step();
    }
    // The static would otherwise carry this run's coins into the next test in the same process.
    ~World() { CheckPointManager2::coins = 0; }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.frame(kDt);
    }
    // Frames until `seconds` of real time have passed since the run began.
    void runToReal(double seconds) {
        while (rt.time().realTime() + 1e-9 < seconds) rt.frame(kDt);
    }
    // There is no frame limit here: the loop ends only when game time has moved on far enough, so
    // the game must not be paused.
    void runGame(double seconds) {
        // The end is an absolute time, and the small tolerance in the loop keeps rounding from
        // adding a frame: at time scale 1, half a second is 30 frames.
        double end = rt.time().time() + seconds;
        while (rt.time().time() + 1e-9 < end) rt.frame(kDt);
    }
    // Runs frames until the condition holds; the game time it took, or -1 past `limit` frames.
    double gameTimeUntil(const std::function<bool()>& done, int limit = 10000) {
        double begin = rt.time().time();
        // The condition is asked before each frame, so one that already holds costs no frame and
        // gives 0.
        for (int i = 0; i < limit && !done(); ++i) rt.frame(kDt);
        // Asked once more here, so a condition met by the very last frame still counts.
        return done() ? rt.time().time() - begin : -1;
    }

    // These accessors look their object up on each call. A pointer kept by a test across a restart
    // would refer to the scene that was replaced.
    GameManager2& gm() { return *GameManager2::Instance; }
    CheckPointManager2& cpm() { return *at("World/Bus").getComponent<CheckPointManager2>(); }
    rt::RigidBody& body() { return *at("World/Bus").getComponent<rt::RigidBody>(); }
    rt::AudioSource& music() { return *at("Music").getComponent<rt::AudioSource>(); }
    rt::SceneObject& at(const std::string& path) {
        rt::SceneObject* o = rt.find(path);
        // A wrong path ends the test with its name in the message instead of a null dereference.
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Follows the controller's current level, so the same call works whichever level was selected.
    rt::SceneObject& levelObject(const std::string& name) {
        return at("Levels/Level" + std::to_string(gm().levelno) + "/" + name);
    }
    // Reads the object's own flag only: a child of a hidden parent can still count as shown.
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    // Calls the trigger handler directly with just the other object filled in, so no physics
    // overlap is needed.
    void enter(rt::SceneObject& volume) {
        rt::Contact c;
        c.other = &volume;
        cpm().triggerEntered(c);
    }
    // A bare object with a tag and no collider, meant for enter(): "Coin" gives an object named
    // "CoinVolume".
    rt::SceneObject& volume(const std::string& tag) {
        rt::SceneObject& v = rt.createObject(tag + "Volume");
        v.setTag(tag);
        return v;
    }
    std::string label() { return gm().m_Coin_Lable->text; }
    double scale() { return rt.time().timeScale(); }

    // The store lives in memory and belongs to this runtime, so saved progress does not pass from
    // one fixture to another.
    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
};

} // namespace coincourse
