#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/window/TiltSteering.h"

using namespace rt;

namespace {

// The deviceorientation angles of a phone lying on its side in landscape (screen angle 90:
// turned anticlockwise from portrait), held up like a wheel and turned by `wheel` degrees
// clockwise, leaning back by `lean` degrees. Worked out from gravity in the device's frame.
void landscape(float wheel, float lean, float& beta, float& gamma) {
    const float w = wheel * 3.14159265f / 180, l = lean * 3.14159265f / 180;
    // Down in the screen's frame (x right, y up), with the lean taking part of it out of plane.
    const float sx = std::sin(w) * std::cos(l), sy = -std::cos(w) * std::cos(l), sz = -std::sin(l);
    // Back to the device's frame (the screen is the device turned by 90 degrees).
    const float dx = sy, dy = -sx, dz = sz;
    beta = -std::asin(dy) * 180 / 3.14159265f;
    gamma = std::atan2(dx, -dz) * 180 / 3.14159265f;
}

} // namespace

TEST(TiltSteeringTest, TheWheelAngleIsTheTurnInTheScreensPlane) {
    EXPECT_NEAR(*TiltSteering::wheelAngle(90, 0, 0), 0, 1e-3) << "upright in portrait, level";
    for (float screen : {90.0f, -270.0f}) {
        for (float wheel : {-30.0f, -5.0f, 0.0f, 12.0f, 40.0f}) {
            for (float lean : {0.0f, 35.0f}) {
                float beta, gamma;
                landscape(wheel, lean, beta, gamma);
                auto a = TiltSteering::wheelAngle(beta, gamma, screen);
                ASSERT_TRUE(a) << wheel << " " << lean;
                EXPECT_NEAR(*a, wheel, 0.05f) << "wheel " << wheel << " lean " << lean << " screen " << screen;
            }
        }
    }
    // The other landscape (screen angle 270) sees the same turn with the device the other way up.
    float beta, gamma;
    landscape(20, 10, beta, gamma);
    EXPECT_NEAR(*TiltSteering::wheelAngle(-beta, -gamma, 270), 20, 0.05f);
    // Lying flat on a table, face up: no turn to tell.
    EXPECT_FALSE(TiltSteering::wheelAngle(0, 0, 90));
    EXPECT_FALSE(TiltSteering::wheelAngle(NAN, 0, 90));
}

TEST(TiltSteeringTest, SteeringHasADeadZoneAroundTheNeutralAngleAndAClamp) {
    const float dead = TiltSteering::kDeadZone, full = TiltSteering::kFullLock;
    struct Case {
        float angle, neutral, steer;
    } cases[] = {
        {0, 0, 0},
        {dead * 0.9f, 0, 0},                          // inside the dead zone
        {-dead * 0.9f, 0, 0},
        {10 + dead * 0.9f, 10, 0},                    // around a neutral that is not level
        {10 + (dead + full) / 2, 10, 0.5f},           // halfway from the dead zone's edge to full lock
        {10 - (dead + full) / 2, 10, -0.5f},
        {10 + full, 10, 1},
        {10 + full + 40, 10, 1},                      // held at full lock
        {-170, 175, (15 - dead) / (full - dead)},     // the short way round: 15 degrees on from it
        {175 + dead + (full - dead) / 4 - 360, 175, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TiltSteering::steer(c.angle, c.neutral), c.steer, 1e-4f) << c.angle << " around " << c.neutral;
    EXPECT_EQ(TiltSteering::steer(NAN, 0), 0);
}
