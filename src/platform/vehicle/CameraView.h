#pragma once
#include "platform/core/Fwd.h"
#include "platform/core/System.h"

namespace rt {

// The driving view the player chose, which every ChaseCamera takes: from behind and above the
// bus (the camera's own distance and height), closer behind it, or from the driver's seat. The
// window sets it from the player's settings; headless runs keep the chase view.
class CameraView : public System {
public:
    enum class Mode { Chase, Near, Cab };
    Mode mode = Mode::Chase;

    explicit CameraView(Runtime&) {}

    // The near view's place behind and above the bus, and the height it looks at.
    static constexpr float kNearDistance = 8.5f, kNearHeight = 3.4f, kNearLookHeight = 1.2f;
    // The driver's eye, in from the body's front left top corner (the door is on the right).
    static constexpr float kCabInFromFront = 0.2f, kCabInFromLeft = 0.7f, kCabDownFromRoof = 0.8f;
    // The cab looks this far ahead, a little down.
    static constexpr float kCabLookAhead = 25, kCabLookDrop = 1.5f;
};

} // namespace rt
