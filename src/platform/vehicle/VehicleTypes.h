#pragma once

namespace rt {
class TypeRegistry;
// Registers the vehicle kit ("VehicleController", "DrivingControls", "ChaseCamera",
// "DashboardButton").
void registerVehicleTypes(TypeRegistry& r);
} // namespace rt
