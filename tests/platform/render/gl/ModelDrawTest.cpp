// Models in a frame:
//   ModelDrawTest  without OpenGL: nodes placed in the game's axes, one node standing at its
//                  object, repaints by slot and by name, clips chosen by animator flags, wheel
//                  nodes turned by a WheelSet
//   ModelLookTest  drawn: a model's box looks as the same box drawn as a shape (so its faces
//                  wind the right way round after the mirror of the axes)
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GlFixture.h"
#include "TempDir.h"
#include "platform/core/Runtime.h"
#include "platform/media/Animator.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/ModelLibrary.h"
#include "platform/media/TestGlb.h"
#include "platform/media/WheelSet.h"
#include "platform/render/gl/DrawList.h"
#include "platform/render/gl/SceneRenderer.h"

using namespace rt;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A bus in miniature, in the file's axes (front -Z): a body with a paint slot and a lamp slot,
// a wheel ahead on the right, a head on a neck with a walk that nods it.
std::shared_ptr<const ModelData> sampleModel(const TempDir& dir) {
    testglb::Builder b;
    int paint = b.material("Paint", {0.8, 0.1, 0.1, 1});
    int lamp = b.material("Lamp", {1, 1, 1, 1}, {1, 0.9, 0.6});
    int chrome = b.material("Chrome", {0.7, 0.7, 0.75, 1});
    b.node("Body", b.box("Body", {-1, 0, -3}, {1, 2, 1}, {paint, lamp}));
    b.node("WheelFR", b.box("Wheel", {-0.2, -0.5, -0.5}, {0.2, 0.5, 0.5}, {chrome}), {0.9, -0.5, -2});
    int neck = b.node("Neck", -1, {0, 2, 0});
    b.node("Head", b.box("Head", {-0.1, 0, -0.1}, {0.1, 0.2, 0.1}, {chrome}), {0, 0, 0}, {0, 0, 0, 1}, neck);
    // Walk: the neck bows forwards by 90 degrees at half a second (about the file's -X, which
    // tips its +Y towards the file's front, -Z).
    b.clip("Walk", neck, "rotation", {0, 0.5f, 1}, {0, 0, 0, 1, -0.7071068f, 0, 0, 0.7071068f, 0, 0, 0, 1});
    dir.write("sample.glb", b.bytes());
    return ModelLibrary::get(dir.file("sample.glb"), "model 'sample'");
}

class ModelDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = std::make_unique<Scene>("S");
        model = &scene->addAsset(std::make_unique<Model>("sample", sampleModel(dir)));
        green = &scene->addAsset(std::make_unique<Material>("Green", Color{0.1f, 0.8f, 0.2f, 1}));
        rt.installScene(std::move(scene));
        bus = &rt.createObject("Bus");
        bus->transform().setPosition({10, 1, 5});
        bus->transform().setEulerAngles({0, 90, 0});
    }

    Renderer& dress(SceneObject& o, const std::string& node = "") {
        Renderer& r = o.addComponent<Renderer>();
        r.model = model;
        r.node = node;
        return r;
    }
    std::vector<DrawItem> collect(double time = 0) {
        list.collect(rt, time, 1.0 / 60);
        return list.items();
    }

    TempDir dir;
    Runtime rt;
    DrawList list;
    Model* model = nullptr;
    Material* green = nullptr;
    SceneObject* bus = nullptr;
};

} // namespace

TEST_F(ModelDrawTest, AWholeModelStandsAtItsObjectInTheGamesAxesInItsOwnColours) {
    dress(*bus);
    std::vector<DrawItem> items = collect();
    ASSERT_EQ(items.size(), 4u); // body (two slots), wheel, head
    const Transform& t = bus->transform();
    // The body ran from z -3 to 1 in the file: its middle is 1 m ahead of the object.
    expectNear(items[0].centre, t.transformPoint({0, 1, 1}), 1e-3f);
    // The wheel is ahead (-2 in the file) on the right.
    expectNear(items[2].centre, t.transformPoint({0.9f, -0.5f, 2}), 1e-3f);
    EXPECT_EQ(items[0].color, (Color{0.8f, 0.1f, 0.1f, 1}));
    EXPECT_FALSE(items[0].emissive);
    EXPECT_TRUE(items[1].emissive); // the lamp, in its glow, throwing no shadow
    EXPECT_NEAR(items[1].color.g, 0.9f, 1e-6);
    EXPECT_FALSE(items[1].castShadows);
    EXPECT_TRUE(items[2].castShadows);
    for (const DrawItem& d : items) EXPECT_NE(d.primitive, nullptr);
    // Every primitive is its own caster for the shadow map.
    EXPECT_NE(items[0].source, items[1].source);

    // A renderer's first material repaints the model's "Paint" and nothing else.
    bus->getComponent<Renderer>()->setMaterials({green});
    items = collect();
    EXPECT_EQ(items[0].color, green->color);
    EXPECT_TRUE(items[1].emissive);
    EXPECT_NE(items[2].color, green->color);
}

TEST_F(ModelDrawTest, ANamedNodeStandsAtItsObjectAndTakesTheRenderersMaterialsBySlot) {
    SceneObject& wheel = bus->addChild("Wheel");
    wheel.transform().setLocalPosition({1, -0.5f, 2});
    Renderer& r = dress(wheel, "WheelFR");
    std::vector<DrawItem> items = collect();
    ASSERT_EQ(items.size(), 1u);
    expectNear(items[0].centre, wheel.transform().position(), 1e-3f);
    EXPECT_NEAR(items[0].color.r, 0.7f, 1e-6);
    r.setMaterials({green});
    EXPECT_EQ(collect()[0].color, green->color);

    r.node = "Missing";
    EXPECT_TRUE(collect().empty());
}

TEST_F(ModelDrawTest, TheAnimatorsFlagsChooseTheClip) {
    SceneObject& person = *bus;
    person.transform().setEulerAngles({0, 0, 0});
    Animator& anim = person.addComponent<Animator>();
    SceneObject& look = person.addChild("Model");
    dress(look);
    auto headAt = [&](double time) { return collect(time)[3].centre; };
    Vec3 rest = headAt(0.5);
    // No "Idle" in this model: standing, it stands as modelled.
    expectNear(rest, person.transform().transformPoint({0, 2.1f, 0}), 1e-3f);
    anim.setBool("Walking", true);
    // The walk's phase comes from the object's name; over a second the neck bows the head
    // forwards (the game's +Z) at some moment, and back.
    float furthest = 0;
    for (int i = 0; i < 20; ++i) furthest = std::max(furthest, headAt(0.05 * i).z - rest.z);
    EXPECT_GT(furthest, 0.05f);
    anim.setBool("Walking", false);
    expectNear(headAt(0.5), rest, 1e-4f);
}

TEST_F(ModelDrawTest, WheelNodesTurnWithTheWheelSetAboutTheirOwnCentres) {
    WheelSet& set = bus->addComponent<WheelSet>();
    set.shown = true;
    set.ownRenderers = true;
    // A bus's origin is at its front door, behind the front axle: both axles lie behind it.
    const Vec3 at[4] = {{-1, -0.5f, -1.2f}, {1, -0.5f, -1.2f}, {-1, -0.5f, -7.2f}, {1, -0.5f, -7.2f}};
    for (const Vec3& c : at) set.wheels.push_back({c, 0.5f, 0, 0});
    SceneObject& wheel = bus->addChild("WheelFR");
    wheel.transform().setLocalPosition(at[1]);
    dress(wheel, "WheelFR");
    DrawItem still = collect()[0];
    set.wheels[1].steerDeg = 30;
    DrawItem steered = collect()[0];
    expectNear(steered.centre, still.centre, 1e-3f);
    // The wheel's axle (its X) turns by the steering about the bus's up.
    Vec3 a = still.model.column(0).normalized(), b = steered.model.column(0).normalized();
    EXPECT_NEAR(std::acos(std::clamp(Vec3::dot(a, b), -1.0f, 1.0f)) * 57.29578f, 30, 0.1);
}

namespace {

class ModelLookTest : public GlFixture {};

} // namespace

// The same red box, once as a shape and once as a model, side by side under a sun from the
// camera's side: the faces the camera sees are the same colour, so the model's triangles face
// outwards and its near face is the one drawn.
TEST_F(ModelLookTest, AModelsBoxLooksLikeTheSameShape) {
    TempDir dir;
    testglb::Builder b;
    b.node("Box", b.box("Box", {-1, -1, -1}, {1, 1, 1}, {b.material("Paint", {0.8, 0.2, 0.1, 1})}));
    dir.write("box.glb", b.bytes());
    Runtime rt;
    auto scene = std::make_unique<Scene>("Look");
    Model& model = scene->addAsset(std::make_unique<Model>("box", ModelLibrary::get(dir.file("box.glb"), "model 'box'")));
    Material& red = scene->addAsset(std::make_unique<Material>("Red", Color{0.8f, 0.2f, 0.1f, 1}));
    SceneObject& shape = scene->createRoot("Shape");
    shape.transform().setPosition({-2, 1, 0});
    Renderer& s = shape.addComponent<Renderer>();
    s.size = {2, 2, 2};
    s.setMaterials({&red});
    SceneObject& modelled = scene->createRoot("Modelled");
    modelled.transform().setPosition({2, 1, 0});
    modelled.addComponent<Renderer>().model = &model;
    SceneObject& sun = scene->createRoot("Sun");
    sun.transform().setRotation(Quat::lookRotation(Vec3{0.3f, -0.5f, 1}.normalized()));
    sun.addComponent<Light>().shadows = false;
    SceneObject& camera = scene->createRoot("Camera");
    camera.transform().setPosition({0, 2, -8});
    camera.transform().lookAt({0, 1, 0});
    camera.addComponent<Camera>();
    rt.installScene(std::move(scene));

    SceneRenderer renderer;
    bind();
    renderer.draw(rt, kWidth, kHeight, 0, 1.0 / 60);
    Frame f = read();
    for (Vec3 face : {Vec3{0, 0, -1}, Vec3{0, 1, 0}}) { // the near face and the top
        SCOPED_TRACE(face.y ? "top" : "near face");
        Pixel a = pixelOf(f, renderer.viewProjection(), shape.transform().position() + face * 0.99f + Vec3{0.3f, 0, 0} * (face.y ? 1 : 0));
        Pixel m = pixelOf(f, renderer.viewProjection(), modelled.transform().position() + face * 0.99f + Vec3{0.3f, 0, 0} * (face.y ? 1 : 0));
        EXPECT_TRUE(m.near(a.r, a.g, a.b, 8)) << "shape " << a.r << "," << a.g << "," << a.b << " model " << m.r << "," << m.g << "," << m.b;
        EXPECT_GT(a.r, a.b + 40); // and it is the red box, not the sky
    }
}
