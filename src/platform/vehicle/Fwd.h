#pragma once
// The classes of the vehicle controller kit that other headers name without needing their definitions.

namespace rt {

class DrivingControls;
class DrivingLine;
class FilteredVehicleRaycaster;
class VehicleController;
class VehicleDrive;
class Waymark;
class WayGuide;

} // namespace rt
