#include <gtest/gtest.h>

#include "actors/OrbitCamera.h"
#include "platform/core/Runtime.h"

using rt::Vec3;

namespace {

constexpr double kStep = 1.0 / 60;

void expectNear(const Vec3& got, const Vec3& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

} // namespace

TEST(OrbitCameraTest, CirclesTheTargetInGameTimeFromWhereItWasPlaced) {
    rt::Runtime rt;
    auto& target = rt.createObject("Bus");
    target.transform().setPosition({10, 1, 10});
    auto& cam = rt.createObject("Cam");
    cam.transform().setPosition({10, 0, 0}); // due -Z of the target: bearing 180
    auto& orbit = cam.addComponent<OrbitCamera>();
    orbit.target = &target;
    orbit.distance = 5;
    orbit.height = 2;
    orbit.speed = 90;

    rt.frame(kStep); // start places it on its circle, then the first late update turns it
    for (int i = 1; i < 60; ++i) rt.frame(kStep);
    // A second at 90 degrees a second: from the -Z side round to the -X side.
    EXPECT_NEAR(orbit.angle(), 270.0f, 1e-2f);
    expectNear(cam.transform().position(), {5, 3, 10});
    Vec3 toTarget = (target.transform().position() - cam.transform().position()).normalized();
    expectNear(cam.transform().forward(), toTarget);

    // Paused: it holds still, and it follows a target that moves.
    rt.setTimeScale(0);
    target.transform().setPosition({0, 1, 0});
    rt.frame(kStep);
    expectNear(cam.transform().position(), {-5, 3, 0});
}
