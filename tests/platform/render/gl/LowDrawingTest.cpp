// The Low drawing (SceneRenderer's path for weak graphics) on a small yard: a ground, a house
// whose shadow the light map holds, and a van that moves and casts a flat shadow of its own.
#include <gtest/gtest.h>

#include <memory>

#include "GlFixture.h"
#include "platform/core/Runtime.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/render/gl/BakedLight.h"
#include "platform/render/gl/SceneRenderer.h"

using namespace rt;

namespace {

class LowDrawingTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        renderer = std::make_unique<SceneRenderer>();
        auto scene = std::make_unique<Scene>("Yard");
        Material& ground = scene->addAsset(std::make_unique<Material>("Ground", Color{0.6f, 0.6f, 0.58f, 1}));
        Material& wall = scene->addAsset(std::make_unique<Material>("Wall", Color{0.8f, 0.7f, 0.6f, 1}));
        Material& paint = scene->addAsset(std::make_unique<Material>("Paint", Color{0.2f, 0.4f, 0.8f, 1}));
        auto add = [&](const char* name, Renderer::Shape shape, Vec3 at, Vec3 size, Material& m) -> SceneObject& {
            SceneObject& o = scene->createRoot(name);
            o.transform().setPosition(at);
            Renderer& r = o.addComponent<Renderer>();
            r.shape = shape;
            r.size = size;
            r.setMaterials({&m});
            return o;
        };
        add("Ground", Renderer::Shape::Plane, {0, 0, 0}, {80, 1, 80}, ground);
        house = &add("House", Renderer::Shape::Box, {0, 3, 0}, {4, 6, 4}, wall).transform();
        van = &add("Van", Renderer::Shape::Box, {-12, 1.2f, -10}, {2, 2, 4}, paint).transform();
        // The sun from the left, 45 degrees up: the house's shadow lies on +x, 6 m long.
        SceneObject& sun = scene->createRoot("Sun");
        sun.transform().setRotation(Quat::lookRotation(Vec3{1, -1, 0}.normalized()));
        sun.addComponent<Light>();
        SceneObject& camera = scene->createRoot("Camera");
        camera.transform().setPosition({0, 30, -24});
        camera.transform().lookAt({0, 0, 0});
        camera.addComponent<Camera>();
        rt.installScene(std::move(scene));
    }

    Frame draw(RenderQuality q) {
        renderer->setQuality(q);
        bind();
        renderer->draw(rt, kWidth, kHeight, 0, 1.0 / 60);
        return read();
    }
    Frame drawFrames(int n) {
        Frame f;
        for (int i = 0; i < n; ++i) f = draw(RenderQuality::Low);
        return f;
    }
    float lum(const Frame& f, Vec3 p) const { return pixelOf(f, renderer->viewProjection(), p).luminance(); }

    Runtime rt;
    std::unique_ptr<SceneRenderer> renderer;
    Transform* house = nullptr;
    Transform* van = nullptr;
    const Vec3 inShadow{5, 0, 0}, sunny{-6, 0, 6};
};

} // namespace

// The house's shadow is in the map, about as dark as the High drawing's; when the house moves
// away its shadow goes with it (the ground's tiles are baked again) and it gets a flat one.
TEST_F(LowDrawingTest, TheStillWorldsShadowIsBakedAsDarkAsHighAndGoesWhenItsCasterMoves) {
    Frame high = draw(RenderQuality::High);
    float highRatio = lum(high, inShadow) / lum(high, sunny);
    ASSERT_LT(highRatio, 0.8f);

    Frame low = drawFrames(30); // every tile baked by then
    ASSERT_TRUE(renderer->bakedLight());
    EXPECT_EQ(renderer->bakedLight()->waitingTiles(), 0);
    float lowRatio = lum(low, inShadow) / lum(low, sunny);
    EXPECT_NEAR(lowRatio, highRatio, 0.08f);
    EXPECT_NEAR(lum(low, sunny), lum(high, sunny), 12.0f);

    house->setPosition({0, 3, 22});
    low = drawFrames(30);
    EXPECT_GT(lum(low, inShadow) / lum(low, sunny), 0.95f) << "the old shadow stayed in the map";
    // Moved once, it is a mover now: its flat shadow lies 6 m along +x of it.
    EXPECT_NEAR(lum(low, {5, 0, 22}) / lum(low, sunny), highRatio, 0.08f);
}

TEST_F(LowDrawingTest, AMovingShapeCastsAFlatShadowAsDarkAsHighOnce) {
    Frame high = draw(RenderQuality::High);
    const Vec3 underVanShadow{-12 + 2.2f, 0, -10}; // its top (2.2 m up) casts 2.2 m along +x
    float highRatio = lum(high, underVanShadow) / lum(high, sunny);
    ASSERT_LT(highRatio, 0.8f);
    Frame low;
    for (int i = 0; i < 40; ++i) {
        van->setPosition({-12, 1.2f, -10 + 0.001f * float(i % 2)}); // it moves, a hair each frame
        low = draw(RenderQuality::Low);
    }
    EXPECT_GT(renderer->stats().moverShadows, 0);
    EXPECT_NEAR(lum(low, underVanShadow) / lum(low, sunny), highRatio, 0.08f);
}

// A few tiles a frame, none when nothing changes; a screenshot's frame bakes them all.
TEST_F(LowDrawingTest, TilesAreBakedOneAFrameAndAScreenshotBakesThemAllAtOnce) {
    draw(RenderQuality::Low);
    const BakedLight* map = renderer->bakedLight();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->tilesBaked(), BakedLight::kTilesPerFrame);
    EXPECT_GT(map->waitingTiles(), 0);
    renderer->bakeWholeMapNext();
    draw(RenderQuality::Low);
    EXPECT_EQ(map->waitingTiles(), 0);
    int baked = map->tilesBaked();
    drawFrames(10);
    EXPECT_EQ(map->tilesBaked(), baked);
    EXPECT_EQ(map->mapsMade(), 1);
}
