/*
 * Adds the vehicle components to the type registry in one call, each under a string equal to its
 * class name. The strings are literals, so renaming a class leaves its registered name unchanged.
 */
#include "platform/vehicle/VehicleTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/DashboardButton.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/DrivingLine.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Waymark.h"

namespace rt {

void registerVehicleTypes(TypeRegistry& r) {
    r.add<VehicleController>("VehicleController");
    r.add<DrivingControls>("DrivingControls");
    r.add<ChaseCamera>("ChaseCamera");
    r.add<DashboardButton>("DashboardButton");
    r.add<DrivingLine>("DrivingLine");
    r.add<Waymark>("Waymark");
}

} // namespace rt
