/*
 * Checks that an Animator moves its model towards a pose while the pose's flag is set, and back to
 * rest after. The door carries the Animator and its child, the leaf, is the model that moves, so
 * the tests read the leaf's local position.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/media/Animator.h"

using namespace rt;

namespace {
struct AnimatorTest : ::testing::Test {
    Runtime rt;
    SceneObject& door = rt.createObject("Door");
    SceneObject& leaf = door.addChild("Leaf");
    Animator* anim = nullptr;
    void SetUp() override {
        leaf.transform().setLocalPosition({1, 0, 0});
        auto& c = door.addComponent<Animator>();
        c.model = &leaf;
        // The pose is an offset from the resting place: (1, 0, 0) and (0, 0, -1) give x 1 and z -1
        // when fully open.
        c.poses = {{"Open", {0, 0, -1}, {}, 0, 1}};
        c.blendTime = 0.5f;
        c.wake(); // take the model's resting place again now that the model is set
        anim = &c;
    }
    void run(double seconds) {
        // Rounds to the nearest whole frame, so 0.25 s gives 15.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) rt.frame(1.0 / 60);
    }
};
} // namespace

TEST_F(AnimatorTest, APoseBlendsInWhileItsFlagIsSetAndOutAfter) {
    anim->setBool("Open", true);
    run(0.25);
    EXPECT_NEAR(leaf.transform().localPosition().z, -0.5, 0.02); // half way after half the blend
    run(0.5);
    EXPECT_NEAR(leaf.transform().localPosition().z, -1, 1e-4);
    EXPECT_NEAR(leaf.transform().localPosition().x, 1, 1e-4);
    anim->setBool("Open", false);
    run(1);
    EXPECT_NEAR(leaf.transform().localPosition().z, 0, 1e-4);
    EXPECT_FALSE(anim->getBool("Open"));
    EXPECT_FALSE(anim->getBool("NeverSet"));
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZeroAndWhileDisabled) {
    anim->setBool("Open", true);
    rt.setTimeScale(0);
    run(1);
    EXPECT_EQ(leaf.transform().localPosition().z, 0);
    rt.setTimeScale(1);
    anim->setEnabled(false);
    run(1);
    EXPECT_EQ(leaf.transform().localPosition().z, 0);
    anim->setEnabled(true);
    // The flag was kept while the component was disabled, so the blend runs without setting it
    // again.
    run(1);
    EXPECT_NEAR(leaf.transform().localPosition().z, -1, 1e-4);
}
