// What a frame draws, without OpenGL:
//   ViewTest       the view matrix keeps the game's axes (right is right, ahead is in front)
//   DrawListTest   renderers placed where the runtime puts them, patterns by name, door swings
//   WheelTest      wheels drawn and turned from a WheelSet that the test fills
//   bursts         a ParticleBurst's sparks, fading out
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/MathConstants.h"
#include "platform/core/Runtime.h"
#include "platform/media/Animator.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/ParticleBurst.h"
#include "platform/media/WheelSet.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/Mat4.h"

using namespace rt;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

float angleBetween(Vec3 a, Vec3 b) {
    a = a.normalized();
    b = b.normalized();
    return std::acos(std::clamp(Vec3::dot(a, b), -1.0f, 1.0f)) * kRadToDeg;
}

// An axle is a line: the angle between two lines, 0 to 90 degrees.
float lineAngle(Vec3 a, Vec3 b) {
    a = a.normalized();
    b = b.normalized();
    return std::acos(std::clamp(std::fabs(Vec3::dot(a, b)), 0.0f, 1.0f)) * kRadToDeg;
}

} // namespace

// The eye sees along its forward axis with its right axis on the right of the screen, as the
// game's conventions say (and the vehicle kit steers).
TEST(ViewTest, RightOfTheCameraIsRightOnScreenAndAheadIsInFront) {
    Quat yaw = Quat::fromEuler({0, 90, 0}); // looking along +X; its right is -Z
    Vec3 eye{5, 2, 0};
    Mat4 clip = Mat4::perspective(60, 16.0f / 9, 0.3f, 1000) * Mat4::view(eye, yaw);
    Vec3 ahead = clip.transformPoint(eye + yaw * Vec3{0, 0, 10});
    Vec3 right = clip.transformPoint(eye + yaw * Vec3{3, 0, 10});
    Vec3 up = clip.transformPoint(eye + yaw * Vec3{0, 3, 10});
    expectNear({ahead.x, ahead.y, 0}, {0, 0, 0});
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    EXPECT_GT(right.x, 0.1f);
    EXPECT_GT(up.y, 0.1f);
    // Behind the eye is clipped away (negative w).
    Vec3 p = eye - yaw * Vec3{0, 0, 10};
    EXPECT_LT(clip.at(3, 0) * p.x + clip.at(3, 1) * p.y + clip.at(3, 2) * p.z + clip.at(3, 3), 0);
    // The inverse undoes it.
    Mat4 back = clip.inverse() * clip;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.m[i], Mat4{}.m[i], 1e-4f);
}

namespace {

class DrawListTest : public ::testing::Test {
protected:
    Runtime rt;
    DrawList list;

    std::vector<const DrawItem*> itemsWith(Pattern p) const {
        std::vector<const DrawItem*> out;
        for (const DrawItem& d : list.items())
            if (d.pattern == p) out.push_back(&d);
        return out;
    }
};

} // namespace

// Each running renderer is drawn where the runtime says its object is, with its shape's own
// offset, turn and size on top; hidden objects and switched-off renderers are not drawn.
TEST_F(DrawListTest, DrawsRunningRenderersWhereTheRuntimePlacesThem) {
    auto scene = std::make_unique<Scene>("S");
    Material& paint = scene->addAsset(std::make_unique<Material>("Paint", Color{0.2f, 0.4f, 0.6f, 1}, "brick"));
    Material& sky = scene->addAsset(std::make_unique<Material>("Sky", Color{0.1f, 0.2f, 0.9f, 1}, "sky"));
    sky.secondColor = {0.9f, 0.9f, 1, 1};
    scene->setSkyMaterial(&sky);
    SceneObject& parent = scene->createRoot("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 1, 3});
    SceneObject& child = parent.addChild("Child");
    child.transform().setLocalPosition({1, 2, 3});
    child.transform().setLocalEulerAngles({0, 0, 30});
    Renderer& r = child.addComponent<Renderer>();
    r.setMaterials({&paint});
    r.size = {1, 2, 3};
    r.offset = {0.5f, 0, 0};
    r.rotation = {0, 45, 0};
    Renderer& twin = parent.addChild("Twin").addComponent<Renderer>();
    twin.setMaterials({&paint});
    parent.addChild("Hidden").addComponent<Renderer>().object().setActive(false);
    parent.addChild("Off").addComponent<Renderer>().setEnabled(false);
    SceneObject& cam = scene->createRoot("Cam");
    cam.transform().setPosition({0, 5, -10});
    Camera& camera = cam.addComponent<Camera>();
    camera.fieldOfView = 50;
    SceneObject& sun = scene->createRoot("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<Light>().intensity = 1.2f;
    rt.installScene(std::move(scene));

    r.material().color = {1, 0, 0, 1}; // this renderer's own copy; the twin keeps the shared one
    list.collect(rt, 0, 1.0 / 60);
    ASSERT_EQ(list.items().size(), 2u);
    const DrawItem& d = list.items()[0];
    EXPECT_EQ(d.pattern, Pattern::Brick);
    EXPECT_EQ(d.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(list.items()[1].color, paint.color);

    // A corner of the unit shape lands where the runtime's transform puts the same corner.
    Quat shapeTurn = Quat::fromEuler(r.rotation);
    for (Vec3 corner : {Vec3{0.5f, 0.5f, 0.5f}, Vec3{-0.5f, 0.5f, -0.5f}, Vec3{0, -0.5f, 0.5f}}) {
        Vec3 local = r.offset + shapeTurn * corner.scaled(r.size);
        expectNear(d.model.transformPoint(corner), child.transform().transformPoint(local), 1e-3f);
    }
    // The bounding sphere holds the whole shape.
    for (Vec3 corner : {Vec3{0.5f, 0.5f, 0.5f}, Vec3{-0.5f, -0.5f, -0.5f}})
        EXPECT_LE(Vec3::distance(d.model.transformPoint(corner), d.centre), d.radius + 1e-4f);

    const ViewSetup& v = list.view();
    EXPECT_TRUE(v.hasCamera);
    expectNear(v.cameraPosition, {0, 5, -10});
    EXPECT_EQ(v.fieldOfView, 50);
    expectNear(v.sunDirection, sun.transform().forward());
    EXPECT_EQ(v.skyZenith, sky.color);
    EXPECT_EQ(v.skyHorizon, sky.secondColor);
}

TEST_F(DrawListTest, PatternsByNameAndUnknownOnesDrawnPlainWithOneWarning) {
    bool known = false;
    EXPECT_EQ(DrawList::patternOf("road", &known), Pattern::Road);
    EXPECT_TRUE(known);
    EXPECT_EQ(DrawList::patternOf("", &known), Pattern::Plain);
    EXPECT_EQ(DrawList::patternOf("glass"), Pattern::Glass);
    EXPECT_EQ(DrawList::patternOf("Road", &known), Pattern::Plain); // names are exact
    EXPECT_FALSE(known);

    std::vector<std::string> warnings;
    rt.trace().setListener([&](const std::string& text) {
        nlohmann::json e = nlohmann::json::parse(text);
        if (e.value("event", "") == "log") warnings.push_back(e.value("text", ""));
    });
    auto scene = std::make_unique<Scene>("S");
    Material& odd = scene->addAsset(std::make_unique<Material>("Odd", Color{}, "marble"));
    for (const char* n : {"A", "B"}) scene->createRoot(n).addComponent<Renderer>().setMaterials({&odd});
    rt.installScene(std::move(scene));
    list.collect(rt, 0, 0);
    list.collect(rt, 0, 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'marble'"), std::string::npos);
    EXPECT_EQ(list.items()[0].pattern, Pattern::Plain);
}

TEST_F(DrawListTest, AnOpenFlagSwingsTheDoorOpenOverTime) {
    SceneObject& door = rt.createObject("Door");
    door.addComponent<Renderer>().offset = {0.5f, 0, 0}; // hinged at the object's origin
    Animator& anim = door.addComponent<Animator>();
    auto openDegrees = [&] {
        list.collect(rt, 0, DrawList::kDoorSwingSeconds / 2);
        Vec3 x = list.items()[0].model.column(0);
        return std::atan2(-x.z, x.x) * kRadToDeg; // turn about +Y away from +X
    };
    EXPECT_NEAR(openDegrees(), 0, 1e-3); // no flag: as placed
    anim.setBool("Open", false);
    EXPECT_NEAR(openDegrees(), 0, 1e-3);
    anim.setBool("Open", true);
    EXPECT_NEAR(std::fabs(openDegrees()), DrawList::kDoorOpenDegrees / 2, 0.1);
    EXPECT_NEAR(std::fabs(openDegrees()), DrawList::kDoorOpenDegrees, 0.1);
    EXPECT_NEAR(std::fabs(openDegrees()), DrawList::kDoorOpenDegrees, 0.1); // and stays open
    anim.setBool("Open", false);
    EXPECT_NEAR(std::fabs(openDegrees()), DrawList::kDoorOpenDegrees / 2, 0.1);

    // A door first seen open is drawn open at once.
    DrawList fresh;
    fresh.collect(rt, 0, 0);
    anim.setBool("Open", true);
    DrawList late;
    late.collect(rt, 0, 0);
    Vec3 x = late.items()[0].model.column(0);
    EXPECT_NEAR(std::fabs(std::atan2(-x.z, x.x) * kRadToDeg), DrawList::kDoorOpenDegrees, 0.1);
}

namespace {

// A wheeled object turned and placed off the origin, its WheelSet filled as a vehicle kit
// would: four wheels of radius 0.5 around its origin, numbered front left, front right, rear
// left, rear right.
class WheelTest : public DrawListTest {
protected:
    void SetUp() override {
        SceneObject& o = rt.createObject("Bus");
        o.transform().setPosition({3, 1.1f, 7});
        o.transform().setEulerAngles({0, 30, 0});
        set = &o.addComponent<WheelSet>();
        set->shown = true;
        for (int i = 0; i < 4; ++i) set->wheels.push_back({at[i], 0.5f, 0, 0});
    }

    // The cylinder's axis (its local Y) is the wheel's axle, taken pointing to the bus's right.
    Vec3 axle(const DrawItem& d) const {
        Vec3 a = d.model.column(1).normalized();
        return Vec3::dot(a, busRight()) < 0 ? -a : a;
    }
    Vec3 busRight() const { return set->transform().right(); }

    // Where the point that was at the top of the tyre in `before` is in `after`, from the centre.
    static Vec3 topMoved(const DrawItem& before, const DrawItem& after, float radius) {
        Vec3 top = before.centre + Vec3::up() * radius;
        return after.model.transformPoint(before.model.inverse().transformPoint(top)) - after.centre;
    }

    // Wheel objects with renderers of their own, at the set's wheel centres.
    void addWheelRenderers() {
        const char* names[] = {"WheelFL", "WheelFR", "RearWheelL", "RearWheelR"};
        for (int i = 0; i < 4; ++i) {
            SceneObject& w = set->object().addChild(names[i]);
            w.transform().setLocalPosition(at[i]);
            Renderer& r = w.addComponent<Renderer>();
            r.shape = Renderer::Shape::Cylinder;
            r.rotation = {0, 0, 90};
            r.size = {1, 0.4f, 1};
        }
        set->ownRenderers = true;
    }

    const Vec3 at[4] = {{-1.1f, -0.6f, 3}, {1.1f, -0.6f, 3}, {-1.1f, -0.6f, -3}, {1.1f, -0.6f, -3}};
    WheelSet* set = nullptr;
};

} // namespace

// A set without wheel renderers gets four drawn wheels at its wheel centres, of its radius,
// each turned by its own steering; a growing spin rolls a wheel so that its top moves ahead.
TEST_F(WheelTest, BuiltInWheelsStandSteerAndRollAsTheSetSays) {
    set->wheels[0].steerDeg = 20;
    set->wheels[1].steerDeg = 24;
    list.collect(rt, 0, 1.0 / 60);
    std::vector<const DrawItem*> wheels = itemsWith(Pattern::Wheel);
    ASSERT_EQ(wheels.size(), 4u);

    const Transform& t = set->transform();
    float steer[] = {20, 24, 0, 0};
    for (size_t i = 0; i < 4; ++i) {
        expectNear(wheels[i]->centre, t.transformPoint(at[i]), 1e-3f);
        EXPECT_NEAR(wheels[i]->model.column(0).length(), 1.0f, 1e-4f) << i; // the diameter
        EXPECT_NEAR(lineAngle(axle(*wheels[i]), busRight()), steer[i], 0.1) << i;
    }
    // A positive steer turns the front of the wheel towards the right.
    Vec3 rolling = Vec3::cross(busRight(), axle(*wheels[0]));
    EXPECT_GT(Vec3::dot(rolling, t.up()), 0);

    DrawItem before = *wheels[2];
    set->wheels[2].spinDeg = 30;
    list.collect(rt, 0, 1.0 / 60);
    const DrawItem& after = *itemsWith(Pattern::Wheel)[2];
    expectNear(after.centre, before.centre, 1e-4f);
    Vec3 moved = topMoved(before, after, 0.5f);
    EXPECT_NEAR(angleBetween(moved, Vec3::up()), 30, 0.1);
    EXPECT_GT(Vec3::dot(moved, t.forward()), 0);
}

// A set whose object has wheel renderers gets no extra wheels; each wheel object is turned about
// its own centre by the wheel it stands at.
TEST_F(WheelTest, WheelRenderersAreTurnedInPlaceByTheWheelTheyStandAt) {
    addWheelRenderers();
    float steer[] = {-12, -18, 0, 0};
    for (size_t i = 0; i < 4; ++i) set->wheels[i].steerDeg = steer[i];
    list.collect(rt, 0, 1.0 / 60);
    ASSERT_EQ(list.items().size(), 4u);
    std::vector<DrawItem> still = list.items();
    for (size_t i = 0; i < 4; ++i) {
        const DrawItem& d = list.items()[i];
        expectNear(d.centre, set->transform().transformPoint(at[i]), 1e-3f);
        EXPECT_NEAR(lineAngle(axle(d), busRight()), std::fabs(steer[i]), 0.1) << i;
    }

    set->wheels[3].spinDeg = 45;
    list.collect(rt, 0, 1.0 / 60);
    Vec3 moved = topMoved(still[3], list.items()[3], 0.5f);
    EXPECT_NEAR(angleBetween(moved, Vec3::up()), 45, 0.1);
    EXPECT_GT(Vec3::dot(moved, set->transform().forward()), 0);
}

// While the set is not shown (the kit is not simulating) nothing is added and wheel renderers
// are drawn as placed, whatever the poses say.
TEST_F(WheelTest, AHiddenSetDrawsNoWheelsAndTurnsNone) {
    set->shown = false;
    set->wheels[0].steerDeg = 30;
    list.collect(rt, 0, 1.0 / 60);
    EXPECT_TRUE(list.items().empty());

    addWheelRenderers();
    list.collect(rt, 0, 1.0 / 60);
    ASSERT_EQ(list.items().size(), 4u);
    EXPECT_NEAR(lineAngle(axle(list.items()[0]), busRight()), 0, 0.1);
}

// A shown burst draws one glowing cube per particle, fading with its age; it starts again each
// time its object is shown, and draws nothing once it has burnt out or while hidden.
TEST_F(DrawListTest, ABurstDrawsItsParticlesFadingAndNothingOnceBurntOut) {
    SceneObject& o = rt.createObject("Burst");
    o.transform().setLocalPosition({0, 20, 0});
    auto& burst = o.addComponent<ParticleBurst>();
    burst.count = 24;
    burst.radius = 6;
    burst.duration = 1;
    burst.color = {1, 0.5f, 0.2f, 1};
    auto sparks = [&] {
        list.collect(rt, 0, 0);
        std::vector<const DrawItem*> out;
        for (const DrawItem& d : list.items())
            if (d.emissive && d.shape == Renderer::Shape::Box) out.push_back(&d);
        return out;
    };
    rt.frame(0.5);
    std::vector<const DrawItem*> half = sparks();
    ASSERT_EQ(half.size(), 24u);
    for (const DrawItem* d : half) {
        EXPECT_NEAR(d->color.a, 0.5f, 1e-4f);
        EXPECT_FALSE(d->castShadows);
        float out = Vec3::distance(d->centre + Vec3{0, 0.5f * burst.gravity * 0.25f, 0}, {0, 20, 0});
        EXPECT_NEAR(out, 6 * 0.75f, 1e-3f) << "eased out: three quarters of the way at half time";
    }
    rt.frame(0.6);
    EXPECT_TRUE(sparks().empty());
    o.setActive(false);
    o.setActive(true);
    rt.frame(0.1);
    EXPECT_EQ(sparks().size(), 24u) << "shown again, it bursts again";
    o.setActive(false);
    EXPECT_TRUE(sparks().empty());
}
