#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "GlFixture.h"
#include "platform/core/Runtime.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/render/gl/SceneRenderer.h"

using namespace rt;

namespace {

// Boxes of one colour and shape in a row across the view, alternately lit and emissive, so the
// renderer's sort puts them side by side; the sun lights them from behind, so the faces the
// camera sees get only the sky's light and the wrap.
class SceneRendererTest : public GlFixture {
protected:
    static constexpr int kBoxes = 6;
    static constexpr float kSpacing = 2.5f;

    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        renderer = std::make_unique<SceneRenderer>();
    }

    void addBoxes() {
        auto scene = std::make_unique<Scene>("Boxes");
        const Color orange{0.9f, 0.5f, 0.1f, 1};
        Material& lit = scene->addAsset(std::make_unique<Material>("Lit", orange));
        Material& glowing = scene->addAsset(std::make_unique<Material>("Glowing", orange));
        glowing.emissive = true;
        for (int i = 0; i < kBoxes; ++i) {
            SceneObject& box = scene->createRoot("Box" + std::to_string(i));
            box.transform().setPosition({x(i), 1, 0});
            Renderer& r = box.addComponent<Renderer>();
            r.size = {1.5f, 1.5f, 1.5f};
            r.setMaterials({i % 2 == 0 ? &lit : &glowing});
        }
        SceneObject& sun = scene->createRoot("Sun");
        sun.transform().setRotation(Quat::lookRotation(Vec3{0, -1, -1}.normalized()));
        sun.addComponent<Light>().shadows = false;
        SceneObject& camera = scene->createRoot("Camera");
        camera.transform().setPosition({0, 1, -9});
        camera.transform().lookAt({0, 1, 0});
        camera.addComponent<Camera>();
        rt.installScene(std::move(scene));
    }

    // A big sphere and a box beside it, lit from the upper left, shadows on.
    void addSphereAndBox() {
        auto scene = std::make_unique<Scene>("Round");
        Material& grey = scene->addAsset(std::make_unique<Material>("Grey", Color{0.7f, 0.7f, 0.7f, 1}));
        for (auto [name, shape, x] : {std::tuple{"Ball", Renderer::Shape::Sphere, -1.6f}, std::tuple{"Box", Renderer::Shape::Box, 1.8f}}) {
            SceneObject& o = scene->createRoot(name);
            o.transform().setPosition({x, 1.5f, 0});
            Renderer& r = o.addComponent<Renderer>();
            r.shape = shape;
            r.size = {3, 3, 3};
            r.setMaterials({&grey});
        }
        SceneObject& sun = scene->createRoot("Sun");
        sun.transform().setRotation(Quat::lookRotation(Vec3{1, -0.6f, 0.5f}.normalized()));
        sun.addComponent<Light>();
        SceneObject& camera = scene->createRoot("Camera");
        camera.transform().setPosition({0, 1.5f, -8});
        camera.transform().lookAt({0, 1.5f, 0});
        camera.addComponent<Camera>();
        rt.installScene(std::move(scene));
    }

    Frame draw() {
        bind();
        renderer->draw(rt, kWidth, kHeight, 0, 1.0 / 60);
        return read();
    }

    Pixel at(const Frame& f, const Vec3& p) const { return pixelOf(f, renderer->viewProjection(), p); }

    static float x(int i) { return (float(i) - 0.5f * float(kBoxes - 1)) * kSpacing; }

    // The pixel at the middle of a box's face towards the camera.
    Pixel faceOf(const Frame& f, int i) const { return at(f, {x(i), 1, -0.75f}); }

    Runtime rt;
    std::unique_ptr<SceneRenderer> renderer;
};

} // namespace

// Lit and emissive shapes are drawn by programs of their own: each keeps its own lighting
// however the sort lines them up, the emissive ones in their colour (the fog is thin this near).
TEST_F(SceneRendererTest, EmissiveShapesKeepTheirColourBesideLitOnesOfTheSameLook) {
    addBoxes();
    Frame f = draw();
    for (int i = 0; i < kBoxes; ++i) {
        SCOPED_TRACE(i);
        Pixel p = faceOf(f, i);
        if (i % 2 == 1) EXPECT_TRUE(p.near(230, 128, 26, 8)) << p.r << "," << p.g << "," << p.b;
        else EXPECT_LT(p.luminance(), 0.75f * faceOf(f, 1).luminance()) << p.r << "," << p.g << "," << p.b;
    }
}

// Round meshes are shaded by a normal that turns smoothly across their facets, flat ones by their
// face's: across the sphere's middle the light changes by small steps only, and across the box's
// face towards the camera it does not change at all.
TEST_F(SceneRendererTest, RoundShapesShadeSmoothlyAndFlatFacesEvenly) {
    addSphereAndBox();
    Frame f = draw();
    auto row = [&](float x0, float x1, float z) {
        std::vector<float> l;
        for (int i = 0; i <= 60; ++i) l.push_back(at(f, {x0 + (x1 - x0) * float(i) / 60, 1.5f, z}).luminance());
        return l;
    };
    // The sphere's front from its lit left to its dark right, short of the rims.
    std::vector<float> ball = row(-2.9f, -0.3f, -1.0f);
    float biggestStep = 0;
    for (size_t i = 1; i < ball.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(ball[i] - ball[i - 1]));
    EXPECT_GT(ball.front() - ball.back(), 40) << "lit from the left";
    EXPECT_LT(biggestStep, 8) << "a step between facets";
    std::vector<float> face = row(0.6f, 3.0f, -1.5f);
    EXPECT_LT(*std::max_element(face.begin(), face.end()) - *std::min_element(face.begin(), face.end()), 3);
}
