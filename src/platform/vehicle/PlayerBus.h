#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/Fwd.h"

namespace rt {

// VehicleController::findPlayer for callers that ask every frame (the HUD, the engine's sound):
// the scene is walked for the player's buses only when it changed or a vehicle started running
// since the last walk; in between, the buses found then are checked in the same order.
class PlayerBus {
public:
    VehicleController* find(Runtime& rt);

private:
    const Scene* scene_ = nullptr;
    uint64_t starts_ = 0;
    std::vector<Ref<VehicleController>> candidates_; // every bus of the scene, in scene order
};

} // namespace rt
