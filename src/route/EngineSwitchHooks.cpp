#include "route/EngineSwitchHooks.h"

#include "levels/GameManager.h"
#include "platform/vehicle/VehicleController.h"
#include "route/CollVoices.h"

void EngineSwitchHooks::install() {
    rt::VehicleController::addEngineStoppedHook([](rt::VehicleController&) { EngineStopped(); });
    rt::VehicleController::addEngineStartRequestedHook([](rt::VehicleController&) { EngineStartRequested(); });
}

void EngineSwitchHooks::EngineStopped() {
    if (!GameManager::Instance.alive()) return;
    GameManager& gm = *GameManager::Instance;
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
