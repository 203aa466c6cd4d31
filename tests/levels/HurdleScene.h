#pragma once
// A small hurdle-course level scene, wired the way the real one is: what the mode-2 level
// controller and the course handlers touch, and nothing else.
#include <memory>
#include <string>
#include <vector>

#include "courses/CCCClollll.h"
#include "courses/CheckPointManager1.h"
#include "levels/GameManager1.h"
#include "platform/core/Scene.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Material.h"
#include "platform/media/Renderer.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/VehicleController.h"

// The bus parts the paint variants repaint, in the controller's order.
inline const char* const kHurdleBusParts[] = {"BusBody", "BusD", "BusUPTires", "D02", "D022", "pintudepan"};

// Twelve levels (so the music rule can be seen past the fourth track and past level 10), each
// with a start point; the bus under a moved parent, so a copy of world values would put it
// elsewhere than a copy of local values. Four skies (only the first three may be drawn), three
// floors, five tracks. Two hurdles share one material; a third object is no hurdle.
inline void buildHurdleScene(rt::Scene& s) {
    auto material = [&](const std::string& name) -> rt::Ref<rt::Material> {
        return &s.addAsset(std::make_unique<rt::Material>(name));
    };
    auto clip = [&](const std::string& name) -> rt::Ref<rt::AudioClip> {
        return &s.addAsset(std::make_unique<rt::AudioClip>(name, 60.0));
    };

    rt::SceneObject& env = s.createRoot("Env");
    env.setActive(false);
    rt::SceneObject& floor = env.addChild("Floor");
    floor.addComponent<rt::Renderer>().setMaterials({material("SceneFloor")});

    rt::SceneObject& levels = s.createRoot("Levels");
    rt::SceneObject& pars = s.createRoot("Pars");
    std::vector<rt::Ref<rt::SceneObject>> levelRefs, parRefs;
    for (int i = 0; i < 12; ++i) {
        rt::SceneObject& level = levels.addChild("Level" + std::to_string(i));
        rt::SceneObject& start = level.addChild("Start");
        start.setTag("StartingPoint");
        start.transform().setLocalPosition({10.0f * float(i), 0, 5});
        start.transform().setLocalEulerAngles({0, 30.0f * float(i % 4), 0});
        level.setActive(false);
        levelRefs.emplace_back(&level);
        rt::SceneObject& par = pars.addChild("Par" + std::to_string(i));
        par.setActive(false);
        parRefs.emplace_back(&par);
    }

    rt::SceneObject& world = s.createRoot("World");
    world.transform().setLocalPosition({100, 0, 0});
    world.transform().setLocalEulerAngles({0, 90, 0});
    rt::SceneObject& bus = world.addChild("Bus");
    bus.setTag("Player");
    bus.setActive(false);
    bus.addComponent<rt::RigidBody>();
    bus.addComponent<rt::VehicleController>().startupDelay = 0;
    std::vector<rt::Ref<rt::SceneObject>> parts;
    for (const char* name : kHurdleBusParts) {
        rt::SceneObject& part = bus.addChild(name);
        part.addComponent<rt::Renderer>().setMaterials({material(std::string("Scene") + name)});
        parts.emplace_back(&part);
    }
    auto& hitSource = s.createRoot("HitSound").addComponent<rt::AudioSource>();
    hitSource.clip = clip("Hit");
    rt::SceneObject& finCam = s.createRoot("FinCam");
    finCam.setActive(false);
    auto& course = bus.addComponent<CheckPointManager1>();
    course.hitSound = &hitSource;
    course.FinCam = &finCam;

    rt::SceneObject& hurdles = s.createRoot("Hurdles");
    rt::Ref<rt::Material> hurdlePaint = material("HurdleWhite");
    hurdlePaint->color = {1, 1, 1, 1};
    for (const char* name : {"HurdleA", "HurdleB"}) {
        rt::SceneObject& h = hurdles.addChild(name);
        h.setTag("Hurdle");
        h.addComponent<rt::Renderer>().setMaterials({hurdlePaint});
    }
    hurdles.addChild("Cone").addComponent<rt::Renderer>().setMaterials({hurdlePaint});
    s.createRoot("Finish").setTag("Finish");
    s.createRoot("Rival").setTag("FinishRace");
    s.createRoot("RaceEnd").addComponent<CCCClollll>();

    rt::SceneObject& ui = s.createRoot("UI");
    auto hidden = [&](const char* name) -> rt::SceneObject& {
        rt::SceneObject& o = ui.addChild(name);
        o.setActive(false);
        return o;
    };
    rt::SceneObject& complete = hidden("Complete");
    rt::SceneObject& failed = hidden("Failed");
    rt::SceneObject& paused = hidden("Paused");
    course.hitLabel = &ui.addChild("Hits").addComponent<rt::Text>();
    rt::SceneObject& startEng = ui.addChild("EngineButton");
    startEng.addComponent<rt::DashboardButton>();
    rt::SceneObject& driveCam = s.createRoot("DriveCam");

    auto& music = s.createRoot("Music").addComponent<rt::AudioSource>();
    music.clip = clip("SceneTrack");

    auto& gm = s.createRoot("Controller").addComponent<GameManager1>();
    gm.Env = &env;
    gm.Levels = levelRefs;
    gm.LevelsPar = parRefs;
    for (int i = 0; i < 4; ++i) gm.SkyBoxes.push_back(material("Sky" + std::to_string(i)));
    for (int i = 0; i < 3; ++i) gm.M1.push_back(material("Floor" + std::to_string(i)));
    gm.Bus = &bus;
    gm.LevelCompeletePanal = &complete;
    gm.LevelFailedPanal = &failed;
    gm.FailedReason = &failed.addChild("Reason").addComponent<rt::Text>();
    gm.LevelPausedPanal = &paused;
    gm.MainDriveCam = &driveCam;
    gm.MainSound = &music;
    gm.Floor = &floor;
    gm.StartEng = &startEng;
    for (int i = 0; i < 5; ++i) gm.MS.push_back(clip("Track" + std::to_string(i)));
    gm.BusBody = parts[0];
    gm.BusD = parts[1];
    gm.BusUPTires = parts[2];
    gm.D02 = parts[3];
    gm.D022 = parts[4];
    gm.pintudepan = parts[5];
    // Variant v's list of a part is {"<part><v>"}; D02 and D022 share theirs.
    auto list = [&](const std::string& name) { return GameManager1::Materials{material(name)}; };
    gm.BusBody1 = list("BusBody1"), gm.BusBody2 = list("BusBody2"), gm.BusBody3 = list("BusBody3");
    gm.BusD1 = list("BusD1"), gm.BusD2 = list("BusD2"), gm.BusD3 = list("BusD3");
    gm.BusUPTires1 = list("BusUPTires1"), gm.BusUPTires2 = list("BusUPTires2"), gm.BusUPTires3 = list("BusUPTires3");
    gm.D021 = list("D021"), gm.D0221 = list("D0221"), gm.D023 = list("D023");
    gm.pintudepan1 = list("pintudepan1"), gm.pintudepan2 = list("pintudepan2"), gm.pintudepan3 = list("pintudepan3");
}
