#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fwd.h"
#include "platform/vehicle/Fwd.h"

namespace rt {

// A dashboard button of the vehicle kit, on a UI button object whose onClick calls its
// `click` operation. The start/stop-engine button's click toggles the engine; the handbrake
// button's toggles the parking brake. Without a live `vehicle`, it acts on the first running
// vehicle whose object is tagged "Player" (the bus the level has activated); with none, the
// click only says so in the log.
class DashboardButton : public Component {
public:
    enum class Action { Engine, Handbrake };
    Action action = Action::Engine;
    Ref<VehicleController> vehicle;

    void click();
    VehicleController* target() const;
    static void describe(TypeBuilder<DashboardButton>& t);
};

} // namespace rt
