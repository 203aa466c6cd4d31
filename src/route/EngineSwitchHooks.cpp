/*
 * Connects the vehicle kit's engine events to the route level's state and voice prompts. install()
 * wraps the two static handlers in lambdas that drop the controller argument, and each handler
 * tests a singleton before using it.
 */
#include "route/EngineSwitchHooks.h"

#include "levels/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/vehicle/EngineHooks.h"
#include "route/CollVoices.h"

void EngineSwitchHooks::install(rt::Runtime& runtime) {
    auto& hooks = runtime.system<rt::EngineHooks>();
    hooks.addEngineStopped([](rt::VehicleController&) { EngineStopped(); });
    hooks.addEngineStartRequested([](rt::VehicleController&) { EngineStartRequested(); });
}

void EngineSwitchHooks::EngineStopped() {
    if (!GameManager::Instance.alive()) return;
    GameManager& gm = *GameManager::Instance;
    // CheckPointManager::PetrolPump polls this flag before it starts refuelling.
    gm.TOfE = true;
    gm.StartButton->setEnabled(false);
    gm.TurnONEng->setActive(false);
}

void EngineSwitchHooks::EngineStartRequested() {
    if (CollVoices::Inst.alive()) CollVoices::Inst->LetsGoVoiceOver();
    if (!GameManager::Instance.alive()) return;
    GameManager& gm = *GameManager::Instance;
    gm.StartButton->setEnabled(false);
    gm.TurnONEng->setActive(false);
}
