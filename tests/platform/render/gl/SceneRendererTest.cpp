#include <gtest/gtest.h>

#include <memory>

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
        renderer = std::make_unique<SceneRenderer>();
    }

    static float x(int i) { return (float(i) - 0.5f * float(kBoxes - 1)) * kSpacing; }

    // The pixel at the middle of a box's face towards the camera.
    Pixel faceOf(const Frame& f, int i) const {
        Vec3 ndc = renderer->viewProjection().transformPoint({x(i), 1, -0.75f});
        return f.at(int((ndc.x * 0.5f + 0.5f) * kWidth), int((0.5f - ndc.y * 0.5f) * kHeight));
    }

    Runtime rt;
    std::unique_ptr<SceneRenderer> renderer;
};

} // namespace

// Lit and emissive shapes are drawn by programs of their own: each keeps its own lighting
// however the sort lines them up, the emissive ones in their colour (the fog is thin this near).
TEST_F(SceneRendererTest, EmissiveShapesKeepTheirColourBesideLitOnesOfTheSameLook) {
    bind();
    renderer->draw(rt, kWidth, kHeight, 0, 1.0 / 60);
    Frame f = read();
    for (int i = 0; i < kBoxes; ++i) {
        SCOPED_TRACE(i);
        Pixel p = faceOf(f, i);
        if (i % 2 == 1) EXPECT_TRUE(p.near(230, 128, 26, 8)) << p.r << "," << p.g << "," << p.b;
        else EXPECT_LT(p.luminance(), 0.75f * faceOf(f, 1).luminance()) << p.r << "," << p.g << "," << p.b;
    }
}
