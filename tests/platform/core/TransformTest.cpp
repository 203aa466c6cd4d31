/*
 * Checks rotation conversion, the composition of parent and child transforms, and aiming at a
 * point. Vectors are compared part by part within a tolerance, since the results come from rounded
 * arithmetic. The tests fix the axes: forward is +z, and a yaw of 90 degrees turns it to +x.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"

using namespace rt;

namespace {
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(TransformTest, EulerAnglesRoundTripAndYawTurnsForwardTowardsX) {
    // Angles must come back in the range they went in: 350 stays 350 and does not become -10.
    for (Vec3 e : {Vec3{0, 90, 0}, Vec3{10, 200, 30}, Vec3{350, 45, 0}, Vec3{0, 0, 0}}) {
        Quat q = Quat::fromEuler(e);
        expectNear(q.toEuler(), e, 1e-2f);
    }
    expectNear(Quat::fromEuler({0, 90, 0}) * Vec3::forward(), {1, 0, 0});
}

TEST(TransformTest, WorldValuesComposeThroughTheParent) {
    Runtime rt;
    SceneObject& parent = rt.createObject("P");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    SceneObject& child = parent.addChild("C");
    child.transform().setLocalPosition({0, 0, 2});
    // The parent's yaw turns (0, 0, 2) into (2, 0, 0), and its position adds 10 to x.
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});

    child.transform().setPosition({10, 5, 0});
    expectNear(child.transform().localPosition(), {0, 5, 0});
    auto stamp = child.transform().worldStamp();
    parent.transform().setLocalPosition({0, 0, 0});
    // The child itself was not touched; moving the parent alone must raise its stamp.
    EXPECT_GT(child.transform().worldStamp(), stamp);
}

TEST(TransformTest, LookAtTurnsForwardToThePointKeepingUp) {
    Runtime rt;
    SceneObject& o = rt.createObject("O");
    o.transform().setPosition({1, 0, 1});
    o.transform().lookAt({1, 0, -5});
    expectNear(o.transform().forward(), {0, 0, -1});
    expectNear(o.transform().up(), {0, 1, 0});
}
