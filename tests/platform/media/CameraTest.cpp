#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Runtime.h"
#include "platform/media/Camera.h"

using namespace rt;

namespace {
struct CameraTest : ::testing::Test {
    Runtime rt;
    std::vector<nlohmann::json> told;
    SceneObject& cam = rt.createObject("MainCam");
    void SetUp() override {
        rt.trace().setListener([&](const std::string& l) {
            auto j = nlohmann::json::parse(l);
            if (j["event"] == "camera") told.push_back(j);
        });
        cam.addComponent<Camera>();
    }
    void run(double seconds, Vec3 step = {}) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
            cam.transform().setPosition(cam.transform().position() + step);
            rt.frame(1.0 / 60);
        }
    }
};
} // namespace

// A camera is told where it comes to rest, once per resting place: not while it moves, not again
// while it stays, not for a creep of less than 5 cm.
TEST_F(CameraTest, ACameraIsToldWhereItComesToRest) {
    cam.transform().setPosition({-9, 3.5f, 11});
    run(0.5);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]["object"], "MainCam");
    EXPECT_EQ(told[0]["x"], -9.0);
    EXPECT_EQ(told[0]["z"], 11.0);
    run(1, {0.2f, 0, 0}); // a glide
    EXPECT_EQ(told.size(), 1u);
    run(0.5);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1]["x"], 3.0);
    cam.transform().setPosition({3.04f, 3.5f, 11});
    run(1);
    EXPECT_EQ(told.size(), 2u) << "a creep of 4 cm";
}

// Still between the physics steps of a slow motion is not at rest: the wait is in game time.
TEST_F(CameraTest, SlowMotionIsNoRest) {
    rt.setTimeScale(0.2);
    for (int i = 0; i < 120; ++i) {
        if (i % 5 == 0) cam.transform().setPosition(cam.transform().position() + Vec3{0, 0, 0.2f});
        rt.frame(1.0 / 60);
    }
    EXPECT_EQ(told.size(), 0u);
}
