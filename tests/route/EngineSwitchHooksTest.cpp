/*
 * Checks the hooks that link the vehicle's engine switch to the route level. A stop sets TOfE on
 * the game manager, a start request plays "LetsGo", and both hide the engine prompt and disable
 * the start button. The first fixture calls the hooks directly on a built level. The second
 * installs them in the runtime and sets them off through a real VehicleController. Both need the
 * scene installed and one frame run first, because the hooks work on the current singletons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/GameManager.h"
#include "levels/GamePlayScene.h"
#include "platform/core/Runtime.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "route/CollVoices.h"
#include "route/EngineSwitchHooks.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

// The route level with its voice player, after "Skip": the start prompt shows and the start
// button's attention animation runs.
class EngineSwitchHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A static outlives the runtime and its scene, so it is reset before and after each test
        // to keep one from affecting the next.
        GameManager::m_startTimer = false;
        auto scene = std::make_unique<rt::Scene>("GamePlay");
        buildGamePlay(*scene);
        addVoices(*scene);
        rt.installScene(std::move(scene));
        // The scene's objects need a frame to start before GameManager::Instance is used on the
        // next line.
        rt.frame(kDt);
        GameManager::Instance->GameMangerUIFunc("Skip");
    }
    void TearDown() override { GameManager::m_startTimer = false; }

    static void addVoices(rt::Scene& s) {
        rt::SceneObject& o = s.createRoot("Voices");
        o.addComponent<rt::AudioSource>();
        auto& v = o.addComponent<CollVoices>();
        for (const char* name : {"Left", "Right", "Straight", "LetsGo", "Pick", "Drop"})
            v.cli.emplace_back(&s.addAsset(std::make_unique<rt::AudioClip>(name, 2.0)));
    }
    GameManager& gm() { return *GameManager::Instance; }
    std::string voice() {
        auto* src = rt.find("Voices")->getComponent<rt::AudioSource>();
        return src->isPlaying() ? src->clip->name() : "";
    }

    rt::Runtime rt;
};

TEST_F(EngineSwitchHooksTest, AnEngineStopMarksTheEngineOffAndTakesThePromptAway) {
    // Confirms the starting state, since the checks for false below would prove nothing if the
    // prompt had been hidden all along.
    ASSERT_TRUE(gm().TurnONEng->activeSelf());
    ASSERT_TRUE(gm().StartButton->isEnabled());
    EngineSwitchHooks::EngineStopped();
    EXPECT_TRUE(gm().TOfE);
    EXPECT_FALSE(gm().StartButton->isEnabled());
    EXPECT_FALSE(gm().TurnONEng->activeSelf());
    EXPECT_EQ(voice(), "") << "stopping says nothing";
}

TEST_F(EngineSwitchHooksTest, AStartRequestSaysLetsGoAndTakesThePromptAwayWithoutTouchingTheEngineFlag) {
    EngineSwitchHooks::EngineStartRequested();
    EXPECT_EQ(voice(), "LetsGo");
    EXPECT_FALSE(gm().StartButton->isEnabled());
    EXPECT_FALSE(gm().TurnONEng->activeSelf());
    // A request is not yet a running engine, and it leaves the flag as it found it: clear here,
    // set in the second half.
    EXPECT_FALSE(gm().TOfE);

    // Off and on again before the pump: the engine-off flag stays set.
    EngineSwitchHooks::EngineStopped();
    EngineSwitchHooks::EngineStartRequested();
    // A refuelling waits for this flag, so one that begins later goes straight on without asking
    // for the engine to be switched off.
    EXPECT_TRUE(gm().TOfE);
}

TEST_F(EngineSwitchHooksTest, WithoutTheRouteSingletonsTheHooksDoNothing) {
    // A mode-2 or mode-3 scene: no route controller; the first one has none of either.
    rt.installScene(std::make_unique<rt::Scene>("SampleScene1"));
    rt.frame(kDt);
    // The old singletons went with the route scene, so the hooks now meet references that are no
    // longer alive.
    ASSERT_FALSE(GameManager::Instance.alive());
    ASSERT_FALSE(CollVoices::Inst.alive());
    EngineSwitchHooks::EngineStopped();
    EngineSwitchHooks::EngineStartRequested();

    // The other with a voice player: it still says let's go.
    auto scene = std::make_unique<rt::Scene>("SampleScene2");
    addVoices(*scene);
    rt.installScene(std::move(scene));
    rt.frame(kDt);
    EngineSwitchHooks::EngineStopped();
    EngineSwitchHooks::EngineStartRequested();
    // The two singletons are looked up separately: a missing manager must not silence the voice.
    EXPECT_EQ(voice(), "LetsGo");
}

// Through the kit itself: its toggle and its empty tank reach the installed hooks.
class EngineSwitchHooksInKitTest : public EngineSwitchHooksTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because ActiveBus exists only once the level is built and
        // started.
        EngineSwitchHooksTest::SetUp();
        EngineSwitchHooks::install(rt);
        rt::SceneObject& bus = *gm().ActiveBus;
        // Without gravity the bus does not fall while the frames run.
        bus.addComponent<rt::RigidBody>().useGravity = false;
        vehicle = &bus.addComponent<rt::VehicleController>();
        // 0.5 s is 30 frames, which leaves a gap between the start request and the running engine
        // for the tests to look into.
        vehicle->startupDelay = 0.5f;
        rt.frame(kDt);
    }
    rt::VehicleController* vehicle = nullptr;
};

TEST_F(EngineSwitchHooksInKitTest, TheToggleSaysLetsGoAtOnceAndAnEmptyTankMarksTheEngineOff) {
    vehicle->toggleEngine();
    EXPECT_FALSE(vehicle->engineRunning()) << "still in its start-up delay";
    EXPECT_EQ(voice(), "LetsGo");
    EXPECT_FALSE(gm().TurnONEng->activeSelf());
    EXPECT_FALSE(gm().TOfE);

    // Stops after 60 frames, twice the delay, so an engine that does not start fails the check
    // below instead of looping forever.
    for (int i = 0; i < 60 && !vehicle->engineRunning(); ++i) rt.frame(kDt);
    ASSERT_TRUE(vehicle->engineRunning());
    gm().TurnONEng->setActive(true); // shown again, as the petrol pump does
    // So little fuel that a single frame uses it up, which makes the engine stop by itself.
    vehicle->fuel = 0.0001f;
    rt.frame(kDt);
    EXPECT_FALSE(vehicle->engineRunning());
    EXPECT_TRUE(gm().TOfE);
    EXPECT_FALSE(gm().TurnONEng->activeSelf());
}

TEST_F(EngineSwitchHooksInKitTest, TogglingARunningEngineStopsItWithoutAVoicePrompt) {
    vehicle->startupDelay = 0;
    // Started directly, because the toggle would play "LetsGo" and that 2 s prompt would still be
    // heard at the last check.
    vehicle->startEngine();
    ASSERT_TRUE(vehicle->engineRunning());
    vehicle->toggleEngine();
    EXPECT_FALSE(vehicle->engineRunning());
    EXPECT_TRUE(gm().TOfE);
    EXPECT_EQ(voice(), "");
}

} // namespace
