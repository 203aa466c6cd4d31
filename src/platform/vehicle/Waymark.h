#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Fwd.h"

namespace rt {

// Scene data for the driver's guidance, not game logic: a place the player is sent to next (a
// checkpoint, a bus stop, the finish). The marks of a scene are visited in scene order; the
// next one is the first that is running and not yet passed (WayGuide). A mark that the game
// keeps running after it was reached names the object the game hides then (`passedWith`).
class Waymark : public Component {
public:
    std::string label;           // what the HUD calls the place: "Bus stop", "Checkpoint"
    Ref<SceneObject> passedWith; // optional: hidden once the mark has been reached

    // True when the mark is shown and `passedWith` is set and no longer shown.
    bool passed() const;

    static void describe(TypeBuilder<Waymark>& t);
};

} // namespace rt
