#pragma once
#include <optional>

namespace rt {

// Steering by tilting the phone like a wheel: the browser's device orientation (beta and gamma,
// degrees) turned into the angle the phone is turned in the plane of its screen, then into the
// steering input around the neutral angle the player set, with a dead zone and a clamp.
class TiltSteering {
public:
    // Degrees either side of the neutral angle that steer straight on, so a hand's tremor or a
    // bumpy seat does not weave the bus.
    static constexpr float kDeadZone = 3;
    // Degrees from the neutral angle that give full lock; beyond it the steering stays at full.
    static constexpr float kFullLock = 28;
    // Below this share of gravity in the screen's plane the phone lies too flat to tell a turn.
    static constexpr float kMinInPlane = 0.2f;

    // How far the phone is turned clockwise (positive) in its screen's plane, as the player
    // looking at the screen sees it: 0 when the screen's bottom edge is level. `screenAngle`
    // is the screen's orientation angle (0 portrait, 90 or 270 landscape, as the browser gives
    // it). Nothing when the phone lies (nearly) flat, face up or down.
    static std::optional<float> wheelAngle(float beta, float gamma, float screenAngle);
    // The steering input, -1 full left .. +1 full right, for a wheel angle around `neutral`:
    // 0 within the dead zone, then growing evenly from its edge to full lock at kFullLock.
    static float steer(float angle, float neutral);
};

} // namespace rt
