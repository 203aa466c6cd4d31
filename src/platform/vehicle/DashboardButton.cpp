/*
 * Passes a button press on to a vehicle: click() asks target() for one, then toggles its engine or
 * its parking brake.
 */
#include "platform/vehicle/DashboardButton.h"

#include "platform/core/Runtime.h"
#include "platform/core/Tags.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/vehicle/VehicleController.h"

namespace rt {

VehicleController* DashboardButton::target() const {
    // The vehicle is looked up on each call and the player's is not stored in the field, so a
    // click follows whichever bus is the player's at that moment.
    if (VehicleController* v = vehicle.get()) return v;
    return VehicleController::findPlayer(runtime());
}

void DashboardButton::click() {
    VehicleController* v = target();
    if (!v) {
        runtime().log().warning("DashboardButton on '" + object().path() +
                                "': no vehicle to act on (none set and no running vehicle tagged \"" + kPlayerTag + "\")");
        return;
    }
    switch (action) {
    case Action::Engine: v->toggleEngine(); break;
    case Action::Handbrake: v->toggleParkingBrake(); break;
    }
}

void DashboardButton::describe(TypeBuilder<DashboardButton>& t) {
    t.choice("action", &DashboardButton::action, {{"engine", Action::Engine}, {"handbrake", Action::Handbrake}});
    t.field("vehicle", &DashboardButton::vehicle);
    t.op("click", &DashboardButton::click);
}

} // namespace rt
