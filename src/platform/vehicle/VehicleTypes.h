#pragma once
#include "platform/scene/Fwd.h"

namespace rt {
// Registers the vehicle kit ("VehicleController", "DrivingControls", "ChaseCamera",
// "DashboardButton").
void registerVehicleTypes(TypeRegistry& r);
} // namespace rt
