// The driver's guidance on the real levels, played by the autopilot as the window plays them
// (no drawing): the arrow's mark goes from each checkpoint and stop to the next as the bus
// reaches it, in order, none left out; the "Wrong way" warning never shows on the way, and
// shows when the bus reverses down the road. And the guidance's place on the screen: clear of
// every other HUD widget of the levels, readable on a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/shell/Autopilot.h"
#include "app/shell/Options.h"
#include "app/shell/Session.h"
#include "ads/ADManager.h"
#include "platform/adnetworks/AdDisplay.h"
#include "platform/core/Outcome.h"
#include "platform/core/Runtime.h"
#include "platform/render/ui/AdOverlay.h"
#include "platform/render/ui/GuideHud.h"
#include "platform/render/ui/Hud.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"
#include "platform/core/Quat.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WayGuide.h"
#include "platform/vehicle/Waymark.h"

using namespace rt;

namespace {

constexpr double kStep = 1.0 / 60;
constexpr float kReached = 15; // metres from a mark's centre to the bus's when the bus enters it

class Level {
public:
    Level(const char* scene, int level) {
        shell::Session::registerTypes();
        shell::Options options;
        options.program = shell::Options::Program::Window;
        options.scene = scene;
        options.level = level;
        options.bus = 0;
        options.dataDir = data_.path();
        session_ = std::make_unique<shell::Session>(options, notices_, *store_);
        session_->loadFirstScene();
        autopilot_ = shell::Autopilot::create(rt(), nullptr);
    }
    Runtime& rt() { return session_->runtime(); }
    // One frame as the window runs it: input, the frame, the guidance.
    void frame(bool drive = true) {
        if (drive && autopilot_) autopilot_->drive(rt());
        rt().frame(kStep);
        guide.update(rt(), kStep);
    }
    bool ended() { return rt().system<Outcome>().latest() != Outcome::Result::None; }
    // Every mark of the running level, running or not.
    int marks() {
        int n = 0;
        Scene& s = rt().activeScene();
        for (size_t i = 0; i < s.rootCount(); ++i)
            if (s.root(i).activeInHierarchy() && s.root(i).name().rfind("Level", 0) == 0) count(s.root(i), n);
        return n;
    }
    bool hasAutopilot() const { return autopilot_ != nullptr; }

    WayGuide guide;

private:
    static void count(SceneObject& o, int& n) {
        n += int(o.getComponents<Waymark>().size());
        for (size_t i = 0; i < o.childCount(); ++i) count(o.child(i), n);
    }
    TempDir data_;
    std::ostringstream notices_;
    std::unique_ptr<PlayerStore> store_ = PlayerStore::none();
    std::unique_ptr<shell::Session> session_;
    std::unique_ptr<shell::Autopilot> autopilot_;
};

struct LevelCase {
    const char* scene;
    int level;
    const char* firstLabel; // the first mark's label
    const char* lastLabel;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.scene << " level " << c.level; }

const LevelCase kLevels[] = {
    {"GamePlay", 0, "Checkpoint", "Finish"},   {"GamePlay", 1, "Checkpoint", "Bus stop"},
    {"GamePlay", 2, "Bus stop", "Bus stop"},   {"GamePlay", 3, "Checkpoint", "Bus stop"},
    {"GamePlay", 4, "Checkpoint", "Bus stop"}, {"GamePlay", 5, "Checkpoint", "Bus stop"},
    {"GamePlay", 6, "Checkpoint", "Petrol pump"}, {"GamePlay", 7, "Checkpoint", "Bus stop"},
    {"GamePlay", 8, "Checkpoint", "Bus stop"}, {"GamePlay", 9, "Checkpoint", "Finish"},
    {"SampleScene1", 0, "Finish", "Finish"},   {"SampleScene1", 1, "Finish", "Finish"},
    {"SampleScene1", 2, "Finish", "Finish"},   {"SampleScene1", 3, "Finish", "Finish"},
    {"SampleScene1", 4, "Finish", "Finish"},   {"SampleScene1", 5, "Finish", "Finish"},
    {"SampleScene1", 6, "Finish", "Finish"},   {"SampleScene1", 7, "Finish", "Finish"},
    {"SampleScene1", 8, "Finish", "Finish"},   {"SampleScene1", 9, "Finish", "Finish"},
    {"SampleScene2", 0, "Checkpoint", "Finish"}, {"SampleScene2", 1, "Checkpoint", "Finish"},
    {"SampleScene2", 2, "Checkpoint", "Finish"}, {"SampleScene2", 3, "Checkpoint", "Finish"},
    {"SampleScene2", 4, "Checkpoint", "Finish"}, {"SampleScene2", 5, "Checkpoint", "Finish"},
    {"SampleScene2", 6, "Checkpoint", "Finish"}, {"SampleScene2", 7, "Checkpoint", "Finish"},
    {"SampleScene2", 8, "Checkpoint", "Finish"}, {"SampleScene2", 9, "Checkpoint", "Finish"},
};

class GuideAlongTheLevel : public ::testing::TestWithParam<LevelCase> {};

struct Leg {
    std::string label;
    Vec3 at;
    float start = 0, nearest = 0; // metres from the bus when it became the mark, and the fewest while it was
};

} // namespace

TEST_P(GuideAlongTheLevel, TheMarkMovesOnAsTheBusReachesEachInOrder) {
    const LevelCase& c = GetParam();
    Level level(c.scene, c.level);
    ASSERT_TRUE(level.hasAutopilot());
    level.frame(); // the level controller shows its level
    const int marks = level.marks();
    ASSERT_GT(marks, 0) << "the level has no marks";

    std::vector<Leg> legs;
    int wrongWayFrames = 0;
    double after = -1;
    for (int i = 0; i < int(400 / kStep) && after < 1; ++i) {
        level.frame();
        if (level.ended()) after = after < 0 ? 0 : after + kStep;
        const WayGuide::Target& t = level.guide.target();
        if (level.guide.wrongWay()) ++wrongWayFrames;
        if (!t.found) continue;
        if (legs.empty() || Vec3::distance(legs.back().at, t.position) > 0.01f) legs.push_back({t.label, t.position, t.metres, t.metres});
        legs.back().nearest = std::min(legs.back().nearest, t.metres);
    }
    ASSERT_TRUE(level.ended()) << "the level did not end";
    EXPECT_FALSE(level.guide.target().found) << "the arrow still points at " << level.guide.target().label
                                             << " after the level's end";
    ASSERT_FALSE(legs.empty());
    EXPECT_EQ(int(legs.size()), marks) << "each mark once, in order";
    EXPECT_EQ(legs.front().label, c.firstLabel);
    EXPECT_EQ(legs.back().label, c.lastLabel);
    for (size_t i = 0; i < legs.size(); ++i) {
        SCOPED_TRACE("mark " + std::to_string(i) + " " + legs[i].label);
        // The bus reached each mark before the next one showed (the last: before the level
        // ended), and the distance shown came down to it on the way.
        EXPECT_LT(legs[i].nearest, kReached);
        if (i > 0) EXPECT_GT(legs[i].start, legs[i].nearest + 10);
    }
    EXPECT_EQ(wrongWayFrames, 0) << "the warning showed on the level's own way";
}

INSTANTIATE_TEST_SUITE_P(Levels, GuideAlongTheLevel, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& i) {
                             return std::string(i.param.scene) + "_" + std::to_string(i.param.level);
                         });

// Driven a while, then backed down the road: the warning comes after a few seconds of it, and
// goes once the bus drives on the right way again.
TEST(GuideWrongWay, ShowsWhileTheBusReversesDownTheRoadAndGoesWhenItDrivesOn) {
    Level level("GamePlay", 0);
    Runtime& rt = level.rt();
    for (int i = 0; i < int(14 / kStep); ++i) level.frame();
    VehicleController* bus = VehicleController::findPlayer(rt);
    ASSERT_TRUE(bus && bus->engineRunning() && bus->speedKmh() > 15) << "the autopilot did not get going";
    EXPECT_FALSE(level.guide.wrongWay());

    // Brake to a stop and on into reverse.
    double firstShown = -1, t = 0;
    for (int i = 0; i < int(20 / kStep); ++i, t += kStep) {
        rt.input().clear();
        rt.input().brake = 1;
        level.frame(false);
        if (level.guide.wrongWay() && firstShown < 0) firstShown = t;
    }
    ASSERT_GE(firstShown, 0) << "no warning while reversing down the road at " << bus->speedKmh() << " km/h";
    EXPECT_LT(bus->speedKmh(), -WrongWayRule::kMinKmh);
    // Stopping and driving on the right way again.
    double hidden = -1;
    t = 0;
    for (int i = 0; i < int(20 / kStep) && hidden < 0; ++i, t += kStep) {
        rt.input().clear();
        if (bus->speedKmh() < -1) rt.input().throttle = 0, rt.input().brake = 0, rt.input().handbrake = true;
        else rt.input().throttle = 0.6f;
        level.frame(false);
        if (!level.guide.wrongWay()) hidden = t;
    }
    EXPECT_GE(hidden, 0) << "the warning stayed on the right way";
}

// The guidance's plate and warning against every other widget the levels show while driving
// (buttons, labels, the dashboard and the key list), and their text on a phone lying down
// with the banners the game shows while driving.
TEST(GuideLayout, ClearOfTheOtherHudWidgetsAndReadableOnAPhone) {
    const Rect mine[] = {GuideHud::kPlateRect, GuideHud::kWrongWayRect};
    for (const Rect& r : mine) {
        EXPECT_FALSE(r.overlaps(Hud::kDashboardRect));
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= kReferenceWidth && r.y + r.h <= kReferenceHeight);
    }
    EXPECT_FALSE(GuideHud::kPlateRect.overlaps(GuideHud::kWrongWayRect));

    for (const char* scene : {"GamePlay", "SampleScene1", "SampleScene2"}) {
        SCOPED_TRACE(scene);
        Level level(scene, 0);
        for (int i = 0; i < int(12 / kStep); ++i) level.frame();
        // Every widget shown while driving that is not on a panel (the panels cover the
        // guidance, which gives way to them).
        int seen = 0;
        for (Widget* w : UiRenderer::shownWidgets(level.rt())) {
            if (dynamic_cast<Panel*>(w) || w->rect.w * w->rect.h >= 0.8f * kReferenceWidth * kReferenceHeight) continue;
            bool onPanel = false;
            for (const SceneObject* p = w->object().parent(); p; p = p->parent())
                for (Panel* panel : p->getComponents<Panel>())
                    if (panel->color.a > UiRenderer::kSeeThrough) onPanel = true;
            if (onPanel) continue;
            ++seen;
            for (const Rect& r : mine) EXPECT_FALSE(r.overlaps(w->rect)) << w->object().path() << " lies under the guidance";
        }
        EXPECT_GT(seen, 1) << "the level's HUD was not found";
        EXPECT_TRUE(level.guide.target().found);

        // A phone lying down, 844 x 390 CSS pixels, with the banners shown while driving.
        const AdDisplay& display = level.rt().system<AdDisplay>();
        const float scale = AdOverlay::layout(&display, 844, 390).scale();
        for (float size : {GuideHud::kDistanceSize, GuideHud::kLabelSize, GuideHud::kWarningSize, GuideHud::kWarningLineSize})
            EXPECT_GE(size * scale, 14.0f) << size << " reference pixels at a scale of " << scale;
    }
}

TEST(GuideText, BearingsTurnRightPositive) {
    EXPECT_NEAR(WayGuide::bearing({0, 0, 1}, {1, 0, 0}), 90, 1e-3);
    EXPECT_NEAR(WayGuide::bearing({0, 0, 1}, {-1, 0, 1}), -45, 1e-3);
    EXPECT_NEAR(std::fabs(WayGuide::bearing({1, 0, 0}, {-1, 0, 0})), 180, 1e-3);
    EXPECT_EQ(WayGuide::bearing({0, 0, 1}, {0, 5, 0}), 0) << "straight up is no direction on the ground";
}

TEST(GuideText, DistancesInMetresThenKilometres) {
    EXPECT_EQ(GuideHud::distanceText(0), "0 m");
    EXPECT_EQ(GuideHud::distanceText(84.6f), "85 m");
    EXPECT_EQ(GuideHud::distanceText(994), "994 m");
    EXPECT_EQ(GuideHud::distanceText(1249), "1.2 km");
}

// The world's edge: a bus turned round at its start and driven flat out away from the level
// meets the hedge round it and stays inside, on every mode's ground.
struct EdgeCase {
    const char* scene;
    int level;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.scene << " level " << c.level; }

class WorldEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(WorldEdge, StopsABusDrivenAwayFromTheLevel) {
    Level level(GetParam().scene, GetParam().level);
    Runtime& rt = level.rt();
    for (int i = 0; i < int(10 / kStep); ++i) level.frame(); // the level is on and its engine runs
    VehicleController* bus = VehicleController::findPlayer(rt);
    ASSERT_TRUE(bus && bus->engineRunning());

    // The hedges' centres bound the ground.
    SceneObject* edge = nullptr;
    Scene& s = rt.activeScene();
    for (size_t i = 0; i < s.rootCount() && !edge; ++i)
        if (s.root(i).activeInHierarchy())
            for (size_t k = 0; k < s.root(i).childCount(); ++k)
                if (s.root(i).child(k).name() == "Edge") edge = &s.root(i).child(k);
    ASSERT_TRUE(edge) << "the level has no edge";
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (size_t k = 0; k < edge->childCount(); ++k) {
        const Vec3 p = edge->child(k).transform().position();
        const std::string& n = edge->child(k).name();
        if (n == "EdgeWest") minX = p.x;
        if (n == "EdgeEast") maxX = p.x;
        if (n == "EdgeSouth") minZ = p.z;
        if (n == "EdgeNorth") maxZ = p.z;
    }
    ASSERT_LT(minX, maxX);
    ASSERT_LT(minZ, maxZ);

    // Turned round where it started, and away.
    SceneObject* start = rt.findWithTag("StartingPoint");
    ASSERT_TRUE(start);
    Transform& t = bus->object().transform();
    t.setPosition(start->transform().position() + Vec3{0, 0.3f, 0});
    t.setRotation(start->transform().rotation() * Quat::fromEuler({0, 180, 0}));
    if (auto* body = bus->object().getComponent<RigidBody>()) body->setVelocity({});
    float closest = 1e9f;
    for (int i = 0; i < int(60 / kStep); ++i) {
        rt.input().clear();
        rt.input().throttle = 1;
        level.frame(false);
        const Vec3 p = t.position();
        ASSERT_TRUE(p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ)
            << "the bus got through the edge at " << p.x << ", " << p.z << " after " << i * kStep << " s";
        closest = std::min({closest, p.x - minX, maxX - p.x, p.z - minZ, maxZ - p.z});
    }
    EXPECT_LT(closest, 12) << "the bus never reached the edge";
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldEdge,
                         ::testing::Values(EdgeCase{"GamePlay", 0}, EdgeCase{"GamePlay", 3}, EdgeCase{"SampleScene1", 0},
                                           EdgeCase{"SampleScene2", 0}),
                         [](const ::testing::TestParamInfo<EdgeCase>& i) {
                             return std::string(i.param.scene) + "_" + std::to_string(i.param.level);
                         });
