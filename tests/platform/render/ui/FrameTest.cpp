#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "GlFixture.h"
#include "TempDir.h"
#include "platform/core/Runtime.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/Picture.h"
#include "platform/render/ui/GameView.h"
#include "platform/render/ui/Hud.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/vehicle/BusRig.h"

using namespace rt;

namespace {

// A box on a plain ground in low sun, a camera looking down at it, and a UI: a panel, two
// buttons alike but for the second being greyed, and an image of a picture file.
class FrameTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        // A 4 x 4 picture of one colour.
        std::vector<uint8_t> px(4 * 4 * 4);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = 30, px[i + 1] = 200, px[i + 2] = 90, px[i + 3] = 255;
        std::filesystem::create_directories(dir.file("assets/pictures"));
        stbi_write_png(dir.file("assets/pictures/green.png").c_str(), 4, 4, 4, px.data(), 16);

        auto scene = std::make_unique<Scene>("Frame");
        Material& ground = scene->addAsset(std::make_unique<Material>("Ground", Color{0.6f, 0.6f, 0.6f, 1}));
        Material& paint = scene->addAsset(std::make_unique<Material>("Paint", Color{0.9f, 0.3f, 0.1f, 1}));
        sky = &scene->addAsset(std::make_unique<Material>("Sky", Color{0.0f, 0.8f, 0.1f, 1}, "sky"));
        sky->secondColor = {0.9f, 0.1f, 0.1f, 1};
        scene->setSkyMaterial(sky);
        Picture& green = scene->addAsset(std::make_unique<Picture>("Green", "pictures/green.png"));

        SceneObject& g = scene->createRoot("Ground");
        Renderer& gr = g.addComponent<Renderer>();
        gr.shape = Renderer::Shape::Plane;
        gr.size = {200, 1, 200};
        gr.setMaterials({&ground});
        SceneObject& box = scene->createRoot("Box");
        box.transform().setPosition({0, 1, 0});
        Renderer& br = box.addComponent<Renderer>();
        br.size = {2, 2, 2};
        br.setMaterials({&paint});

        SceneObject& sun = scene->createRoot("Sun");
        sun.transform().setRotation(Quat::lookRotation(Vec3{0.5f, -1, 0}));
        sun.addComponent<Light>();

        SceneObject& cam = scene->createRoot("Camera");
        cam.transform().setPosition({0, 12, -12});
        cam.transform().lookAt({0, 0, 0});
        camera = &cam.addComponent<Camera>();
        SceneObject& cam2 = scene->createRoot("SideCamera");
        cam2.transform().setPosition({14, 3, 2});
        cam2.transform().lookAt({0, 1, 0});
        sideCamera = &cam2.addComponent<Camera>();
        sideCamera->depth = 1;
        cam2.setActive(false);

        SceneObject& ui = scene->createRoot("Ui");
        panel = &ui.addChild("Panel").addComponent<Panel>();
        panel->rect = {820, 120, 300, 200};
        panel->color = {0.2f, 0.3f, 0.9f, 1};
        panel->title = "Paused";
        live = &ui.addChild("Live").addComponent<Button>();
        live->rect = {100, 620, 200, 70};
        live->label = "";
        dead = &ui.addChild("Dead").addComponent<Button>();
        dead->rect = {400, 620, 200, 70};
        dead->label = "";
        dead->interactable = false;
        rt::Image& image = ui.addChild("Image").addComponent<rt::Image>();
        image.rect = {700, 560, 100, 100};
        image.setPicture(&green);
        rt.installScene(std::move(scene));
        view = std::make_unique<GameView>(imgui(), dir.file("assets"));
    }

    Frame frame() {
        bind();
        FrameRequest request;
        request.width = kWidth;
        request.height = kHeight;
        request.dt = 1.0 / 60;
        request.uiWidth = float(kWidth);
        request.uiHeight = float(kHeight);
        view->draw(rt, request);
        return read();
    }

    // Where a world point lands in the last frame, in pixels from the top left.
    void project(const Vec3& p, int& x, int& y) const {
        Vec3 ndc = view->scene().viewProjection().transformPoint(p);
        x = int((ndc.x * 0.5f + 0.5f) * kWidth);
        y = int((0.5f - ndc.y * 0.5f) * kHeight);
    }

    static Pixel expected(const Color& c) { return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)}; }

    TempDir dir;
    Runtime rt;
    std::unique_ptr<GameView> view;
    Material* sky = nullptr;
    Camera *camera = nullptr, *sideCamera = nullptr;
    Panel* panel = nullptr;
    Button *live = nullptr, *dead = nullptr;
};

} // namespace

TEST_F(FrameTest, TheUiLiesWhereItsRectanglesSayOverTheScene) {
    Frame im = frame();
    EXPECT_GT(im.colours(), 20u) << "a blank frame";

    Pixel p = expected(panel->color);
    // Inside the panel (clear of its rounded corners and title), and just outside it.
    EXPECT_TRUE(im.at(970, 260).near(p.r, p.g, p.b)) << im.at(970, 260).r << " " << im.at(970, 260).g << " " << im.at(970, 260).b;
    EXPECT_TRUE(im.at(840, 300).near(p.r, p.g, p.b));
    EXPECT_FALSE(im.at(810, 260).near(p.r, p.g, p.b));
    EXPECT_FALSE(im.at(970, 330).near(p.r, p.g, p.b, 30));

    // The picture is drawn at its image's rectangle.
    EXPECT_TRUE(im.at(750, 610).near(30, 200, 90, 8));
    // A greyed button is paler than the live one of the same colour.
    Pixel a = im.at(200, 670), b = im.at(500, 670);
    auto saturation = [](Pixel q) { return std::max({q.r, q.g, q.b}) - std::min({q.r, q.g, q.b}); };
    EXPECT_GT(saturation(a), saturation(b) + 40);

    // Hiding the panel shows the scene there again.
    panel->object().setActive(false);
    EXPECT_FALSE(frame().at(970, 260).near(p.r, p.g, p.b));
}

TEST_F(FrameTest, SkyShadowAndTheChosenCameraShowInTheFrame) {
    Frame top = frame();
    // The scene's sky material: its colour above, its second colour at the horizon. From the
    // high camera the horizon lies above the frame, so look along the ground to see both.
    camera->transform().setPosition({0, 1, -30});
    camera->transform().lookAt({0, 4, 0});
    Frame level = frame();
    Pixel up = level.at(640, 5);
    EXPECT_GT(up.g, up.r) << "zenith " << up.r << "," << up.g << "," << up.b;
    int hx, hy;
    project({0, 1, 1000}, hx, hy);
    ASSERT_GT(hy, 20);
    Pixel horizon = level.at(100, hy - 3);
    EXPECT_GT(horizon.r, horizon.g) << "horizon " << horizon.r << "," << horizon.g << "," << horizon.b;

    // The sun shines towards +X, so the box throws its shadow on that side.
    camera->transform().setPosition({0, 12, -12});
    camera->transform().lookAt({0, 0, 0});
    Frame again = frame();
    EXPECT_LT(again.differenceFrom(top), 0.001) << "the same view draws the same frame";
    int sx, sy, lx, ly;
    project({1.6f, 0, 0}, sx, sy);
    project({-2.6f, 0, 0}, lx, ly);
    EXPECT_LT(again.at(sx, sy).luminance(), again.at(lx, ly).luminance() * 0.8f);

    // Switching the deeper camera on changes the view.
    sideCamera->object().setActive(true);
    EXPECT_GT(frame().differenceFrom(top), 0.2);
}

// With a bus running, the dashboard appears at the bottom left; its key list shows at the level
// start and is gone after a few seconds.
TEST_F(FrameTest, TheDashboardAndKeyListShowWhileABusRuns) {
    Frame before = frame();
    bustest::addRoad(rt);
    bustest::addBus(rt, {0, 1.1f, 5});
    rt.frame(bustest::kStep);
    view->frameDone(rt);
    Frame with = frame();
    EXPECT_GT(std::abs(with.at(40, 570).luminance() - before.at(40, 570).luminance()), 10); // the plate
    EXPECT_GT(std::abs(with.at(60, 140).luminance() - before.at(60, 140).luminance()), 10); // the key list

    bustest::run(rt, Hud::kKeyHelpSeconds + 0.5);
    view->frameDone(rt);
    Frame later = frame();
    EXPECT_LT(std::abs(later.at(60, 140).luminance() - before.at(60, 140).luminance()), 6);
    EXPECT_GT(std::abs(later.at(40, 570).luminance() - before.at(40, 570).luminance()), 10);
}

// A panel of the game over the key list (a level's opening instructions) keeps the list hidden
// and its seconds unspent; once the panel goes, the list shows for its full time. A panel over
// the dashboard hides the dashboard.
TEST_F(FrameTest, TheHudGivesWayToTheGamesPanels) {
    bustest::addRoad(rt);
    bustest::addBus(rt, {0, 1.1f, 5});
    Panel& panel = rt.createObject("Instructions").addComponent<Panel>();
    panel.rect = {290, 130, 700, 430};
    panel.color = {0.1f, 0.1f, 0.1f, 0.9f};
    Hud hud;
    for (int i = 0; i < 60 * 15; ++i) {
        rt.frame(bustest::kStep);
        hud.update(rt);
    }
    EXPECT_EQ(hud.keyHelpOpacity(rt), 0) << "under the panel";
    panel.object().setActive(false);
    rt.frame(bustest::kStep);
    hud.update(rt);
    EXPECT_EQ(hud.keyHelpOpacity(rt), 1) << "its seconds were not spent under the panel";

    Frame clear = frame();
    panel.rect = {390, 500, 500, 120}; // over the dashboard's right edge
    panel.color = {0, 0, 0, 0.01f};    // see-through: a layout container, the dashboard stays
    panel.object().setActive(true);
    Frame seeThrough = frame();
    EXPECT_LT(std::abs(seeThrough.at(40, 570).luminance() - clear.at(40, 570).luminance()), 3);
    panel.color = {0.1f, 0.1f, 0.1f, 0.9f};
    Frame covered = frame();
    EXPECT_GT(std::abs(covered.at(40, 570).luminance() - clear.at(40, 570).luminance()), 10) << "the plate gave way";
}

// Each pattern has a shader of its own, built when first drawn: every one must compile, with
// shadows and without.
TEST_F(FrameTest, EveryPatternDraws) {
    const char* names[] = {"road", "grass", "brick", "glass", "stripes", "sky", "checker", "wheel",
                           "water", "windows", "sand", "metal", "tiles", "leaves", "facade-brick",
                           "facade-shops", "facade-office"};
    auto scene = std::make_unique<Scene>("Patterns");
    float x = -17.5f;
    for (const char* n : names) {
        Material& m = scene->addAsset(std::make_unique<Material>(n, Color{0.6f, 0.5f, 0.4f, 1}, n));
        SceneObject& o = scene->createRoot(n);
        o.transform().setPosition({x, 1, 8});
        o.addComponent<Renderer>().setMaterials({&m});
        x += 2.2f;
    }
    SceneObject& cam = scene->createRoot("Camera");
    cam.transform().setPosition({0, 3, -12});
    cam.transform().lookAt({0, 1, 8});
    cam.addComponent<Camera>();
    Light& sun = scene->createRoot("Sun").addComponent<Light>();
    sun.transform().setEulerAngles({50, 20, 0});
    rt.installScene(std::move(scene));
    for (bool shadows : {true, false}) {
        sun.shadows = shadows;
        Frame im;
        ASSERT_NO_THROW(im = frame());
        EXPECT_EQ(view->scene().stats().drawn, int(std::size(names)));
        EXPECT_GT(im.colours(), 20u);
    }
}

// Drawn smaller when frames are slow, the scene still fills the frame and the UI stays exact.
TEST_F(FrameTest, AScaledDownSceneFillsTheFrameUnderASharpUi) {
    Frame full = frame();
    view->scene().setRenderScale(0.5f);
    Frame half = frame();
    view->scene().setRenderScale(1);
    Pixel p = expected(panel->color);
    EXPECT_TRUE(half.at(970, 260).near(p.r, p.g, p.b));
    EXPECT_LT(half.differenceFrom(full), 0.25);
    for (auto [x, y] : {std::pair{10, 10}, std::pair{1270, 710}, std::pair{640, 400}})
        EXPECT_LT(std::abs(half.at(x, y).luminance() - full.at(x, y).luminance()), 25) << x << "," << y;
}
