/*
 * Fills an empty scene with the objects the level controller refers to, then creates the
 * controller last and assigns its fields. The create and add calls return plain references, so the
 * scene holds the objects and the locals are handles used for the wiring. The environment, levels,
 * buses and several panels start inactive, so one found active later was switched on by the code
 * under test.
 */
#pragma once
// A small route-mode level scene, wired the way the real ones are: what the level controller
// and the route hooks touch, and nothing else.
#include <memory>
#include <string>
#include <vector>

#include "levels/GameManager.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/core/Scene.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Text.h"

// Three levels, each with its own start point; two buses under a parent that is moved, so a
// copy of world values would put the bus somewhere else than a copy of local values.
inline void buildGamePlay(rt::Scene& s) {
    auto& main = s.addAsset(std::make_unique<rt::AudioClip>("Main", 100.0));
    auto& horn = s.addAsset(std::make_unique<rt::AudioClip>("Horn", 1.0));
    std::vector<rt::Ref<rt::AudioClip>> tracks;
    for (int i = 0; i < 3; ++i)
        tracks.emplace_back(&s.addAsset(std::make_unique<rt::AudioClip>("Track" + std::to_string(i), 60.0)));

    rt::SceneObject& env = s.createRoot("Env");
    env.setActive(false);

    rt::SceneObject& levels = s.createRoot("Levels");
    std::vector<rt::Ref<rt::SceneObject>> levelRefs;
    for (int i = 0; i < 3; ++i) {
        rt::SceneObject& level = levels.addChild("Level" + std::to_string(i));
        rt::SceneObject& start = level.addChild("Start");
        start.setTag("StartingPoint");
        // Index i sets both place and heading: level 2 starts at x = 20 with a yaw of 60 degrees,
        // so a test can tell from the pose which level was used.
        start.transform().setLocalPosition({10.0f * float(i), 0, 5});
        start.transform().setLocalEulerAngles({0, 30.0f * float(i), 0});
        level.setActive(false);
        levelRefs.emplace_back(&level);
    }

    rt::SceneObject& world = s.createRoot("World");
    world.transform().setLocalPosition({100, 0, 0});
    world.transform().setLocalEulerAngles({0, 90, 0});
    std::vector<rt::Ref<rt::SceneObject>> buses;
    for (int i = 0; i < 2; ++i) {
        rt::SceneObject& bus = world.addChild("Bus" + std::to_string(i));
        bus.setActive(false);
        bus.addComponent<rt::VehicleController>();
        buses.emplace_back(&bus);
    }

    rt::SceneObject& ui = s.createRoot("UI");
    // Adds an inactive child to the UI root. It returns a reference because the object lives in
    // the scene, not in the lambda.
    auto hidden = [&](const char* name) -> rt::SceneObject& {
        rt::SceneObject& o = ui.addChild(name);
        o.setActive(false);
        return o;
    };
    rt::SceneObject& complete = hidden("Complete");
    rt::SceneObject& failed = hidden("Failed");
    rt::SceneObject& paused = hidden("Paused");
    // Unlike the panels made with hidden(), Instruction and Door are left active, so a test can
    // see them being switched off.
    rt::SceneObject& instruction = ui.addChild("Instruction");
    rt::SceneObject& turnOn = hidden("TurnON");
    rt::SceneObject& door = ui.addChild("Door");
    auto& timer = ui.addChild("Timer").addComponent<rt::Text>();
    timer.text = "--";
    auto& instText = ui.addChild("InstText").addComponent<rt::Text>();
    auto& startButton = ui.addChild("StartBtn").addComponent<rt::Animator>();
    // Starts disabled, so a later enabled state shows that the controller turned it on.
    startButton.setEnabled(false);

    auto& mainSound = s.createRoot("MainSound").addComponent<rt::AudioSource>();
    mainSound.clip = &main;
    mainSound.playOnAwake = true;
    auto& radio = s.createRoot("Radio").addComponent<rt::AudioSource>();
    auto& hornSource = s.createRoot("Horn").addComponent<rt::AudioSource>();
    hornSource.clip = &horn;

    auto& gm = s.createRoot("Controller").addComponent<GameManager>();
    gm.Env = &env;
    gm.Levels = levelRefs;
    gm.Bus = buses;
    // One entry per level in the order of Levels; the middle level's 12 stands apart from the 100
    // of its neighbours, so a wrong index shows.
    gm.StartFuel = {100, 12, 100};
    gm.LevelCompeletePanal = &complete;
    gm.LevelFailedPanal = &failed;
    gm.LevelPausedPanal = &paused;
    gm.InstructionPanal = &instruction;
    gm.TurnONEng = &turnOn;
    gm.DoorOPCL = &door;
    gm.Instruction = {"Drive to the stop", "Pick up the passengers", "Refuel"};
    gm.StartButton = &startButton;
    gm.MainSound = &mainSound;
    gm.m_timerLabel = &timer;
    gm.inst = &instText;
    gm.Mp3333 = tracks;
    gm.aui = &radio;
    gm.busHorn = &hornSource;
}
