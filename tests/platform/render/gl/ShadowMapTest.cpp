#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "GlFixture.h"
#include "platform/core/Runtime.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/ShadowMap.h"

using namespace rt;

namespace {

// A long wall on plain ground, lit from its -X side, so its shadow is a strip along +X of it
// that runs far beyond the shadow map's reach; the map covers a small region (10 m radius).
class ShadowMapTest : public GlFixture {
protected:
    static constexpr float kRadius = 10;

    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        auto scene = std::make_unique<Scene>("Shadows");
        Material& grey = scene->addAsset(std::make_unique<Material>("Grey", Color{0.6f, 0.6f, 0.6f, 1}));
        SceneObject& ground = scene->createRoot("Ground");
        Renderer& g = ground.addComponent<Renderer>();
        g.shape = Renderer::Shape::Plane;
        g.size = {400, 1, 400};
        g.setMaterials({&grey});
        wall = &scene->createRoot("Wall");
        wall->transform().setPosition({0, 2, 60});
        Renderer& w = wall->addComponent<Renderer>();
        w.size = {1, 4, 200};
        w.setMaterials({&grey});
        SceneObject& sun = scene->createRoot("Sun");
        sun.transform().setRotation(Quat::lookRotation(Vec3{1, -1, 0}.normalized()));
        sun.addComponent<Light>();
        camera = &scene->createRoot("Camera");
        camera->transform().setPosition({12, 10, -20});
        camera->transform().lookAt({2, 0, 15});
        camera->addComponent<Camera>();
        rt.installScene(std::move(scene));
        renderer = std::make_unique<SceneRenderer>(SceneRenderer::Settings{{1024, kRadius}});
    }

    Frame draw() {
        bind();
        renderer->draw(rt, kWidth, kHeight, 0, 1.0 / 60);
        return read();
    }

    // Where a world point lands in the last frame, in pixels from the top left.
    Pixel at(const Frame& f, const Vec3& p) const { return pixelOf(f, renderer->viewProjection(), p); }
    // How far into the map a world point is: below 1 inside, above 1 outside.
    float mapReach(const Vec3& p) const {
        Vec3 c = renderer->shadowMap().lightViewProj().transformPoint(p);
        return std::max(std::fabs(c.x), std::fabs(c.y));
    }

    Runtime rt;
    std::unique_ptr<SceneRenderer> renderer;
    SceneObject* wall = nullptr;
    SceneObject* camera = nullptr;
};

} // namespace

// Inside the map the wall darkens the ground beside it; where the strip runs on beyond the map's
// reach the ground is lit like the ground next to it, with no hard edge pulled from the map.
TEST_F(ShadowMapTest, TheWallShadowsTheGroundInsideTheMapAndNothingOutsideIt) {
    Frame f = draw();
    ASSERT_GT(renderer->stats().shadowCasters, 0);
    for (float z : {-8.0f, 40.0f}) {
        Vec3 strip{2.5f, 0, z}, open{8, 0, z};
        bool inside = z < 0;
        if (inside) ASSERT_LT(mapReach(strip), 0.7f) << "the near strip must lie well inside the map";
        else ASSERT_GT(mapReach(strip), 1.05f) << "the far strip must lie outside the map";
        float shaded = at(f, strip).luminance(), lit = at(f, open).luminance();
        if (inside) EXPECT_LT(shaded, lit * 0.8f) << z;
        else EXPECT_NEAR(shaded, lit, lit * 0.05f) << z;
    }

    // Without shadows the near strip is as bright as the open ground.
    rt.findObjectOfType<Light>()->shadows = false;
    Frame plain = draw();
    EXPECT_EQ(renderer->stats().shadowCasters, 0);
    EXPECT_NEAR(at(plain, {2.5f, 0, -8}).luminance(), at(plain, {8, 0, -8}).luminance(), 0.05f * at(plain, {8, 0, -8}).luminance());
}

// The kept map is drawn again only when one of its casters moves or the region steps on; a
// caster that settles joins it then, and small moves of the camera keep it.
TEST_F(ShadowMapTest, TheKeptMapIsRedrawnOnlyWhenItsCastersOrItsRegionChange) {
    auto redrawsOver = [&](int frames) {
        int n = 0;
        for (int i = 0; i < frames; ++i) {
            bind();
            renderer->draw(rt, 320, 180, 0, 1.0 / 60);
            n += renderer->stats().shadowRedraws;
        }
        return n;
    };
    Vec3 eye = camera->transform().position();
    auto stepRegion = [&](int steps) { camera->transform().setPosition(eye + Vec3{0, 0, float(steps) * 3 * ShadowMap::kStep}); };
    EXPECT_EQ(redrawsOver(1), 1);                            // nothing kept yet
    EXPECT_EQ(redrawsOver(ShadowMap::kStillFrames + 10), 0); // the wall settles and waits
    stepRegion(1);
    EXPECT_EQ(redrawsOver(1), 1) << "the region stepped on";
    EXPECT_EQ(redrawsOver(5), 0);

    camera->transform().setPosition(camera->transform().position() + Vec3{0.5f, 0, 0.5f});
    EXPECT_EQ(redrawsOver(5), 0) << "a small move keeps the region";

    wall->transform().setPosition({0, 2, 61});
    EXPECT_EQ(redrawsOver(1), 1) << "the kept wall moved";
    EXPECT_EQ(redrawsOver(ShadowMap::kStillFrames + 10), 0) << "it is not kept until the next redraw";
    stepRegion(0);
    EXPECT_EQ(redrawsOver(1), 1);
    wall->setActive(false);
    EXPECT_EQ(redrawsOver(1), 1) << "the kept wall left";
    EXPECT_EQ(redrawsOver(5), 0);
}

// A caster that moves is added to a copy of the kept map each frame: where it was, its shadow
// must be gone again, where it is, there, while the wall's shadow stays.
TEST_F(ShadowMapTest, AMovingCastersShadowGoesWithIt) {
    auto& grey = static_cast<Material&>(*rt.activeScene().findAsset(Material::kAssetKind, "Grey"));
    SceneObject& box = rt.activeScene().createRoot("Box");
    Renderer& r = box.addComponent<Renderer>();
    r.size = {1, 2, 1};
    r.setMaterials({&grey});
    for (int i = 0; i <= ShadowMap::kStillFrames; ++i) { // the wall settles, the box keeps moving
        box.transform().setPosition({7, 1, -6 + 0.01f * float(i % 2)});
        draw();
    }
    box.transform().setPosition({7, 1, 2});
    Frame f = draw();
    ASSERT_EQ(renderer->stats().shadowRedraws, 0);
    ASSERT_LT(mapReach({8.5f, 0, -6}), 0.7f);
    float lit = at(f, {12.5f, 0, -6}).luminance();
    EXPECT_NEAR(at(f, {8.5f, 0, -6}).luminance(), lit, lit * 0.05f) << "where the box was";
    EXPECT_LT(at(f, {8.5f, 0, 2}).luminance(), at(f, {12.5f, 0, 2}).luminance() * 0.8f) << "where the box is";
    EXPECT_LT(at(f, {2.5f, 0, -6}).luminance(), lit * 0.8f) << "the wall's";
}
