// The game's look against pictures of it kept in look/: moments of real levels, driven by the
// autopilot with fixed frames and drawn as the window's screenshots are (the scene, the HUD and
// the UI at 1280 x 720), compared at half size within a tolerance. Speed work on the shaders
// changes the shading a little; losing the road, the shadows or a pass must not get through.
//
// Each moment has a picture of the High drawing and one of the Low drawing (NAME-low.png), and
// Low is held close to High (LowLooksLikeHigh says how close and why).
//
// To make the pictures again after a deliberate change of look, run the program with
// BUSGAME_LOOK_WRITE=1: it writes them into the source tree's look/ folder instead of comparing.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "TempDir.h"
#include "app/shell/Autopilot.h"
#include "app/shell/Options.h"
#include "app/shell/Session.h"
#include "platform/core/Runtime.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/ui/GameView.h"
#include "platform/scene/SceneFiles.h"
#include "platform/store/PlayerStore.h"

using namespace rt;

namespace {

const std::string kLookDir = std::string(BUSGAME_SOURCE_ROOT) + "/tests/platform/render/look";

// A picture at half the window's size (each pixel the mean of four), RGBA.
struct Picture {
    static constexpr int kW = GlFixture::kWidth / 2, kH = GlFixture::kHeight / 2;
    std::vector<uint8_t> rgba;

    static Picture halve(const std::vector<uint8_t>& full) {
        Picture p;
        p.rgba.resize(size_t(kW) * kH * 4);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int fx, int fy) { return int(full[(size_t(fy) * GlFixture::kWidth + size_t(fx)) * 4 + size_t(c)]); };
                    int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                    p.rgba[(size_t(y) * kW + size_t(x)) * 4 + size_t(c)] = uint8_t((sum + 2) / 4);
                }
        return p;
    }

    // Empty when the file is missing or of another size.
    static Picture load(const std::string& path) {
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
        Picture p;
        if (data && w == kW && h == kH) p.rgba.assign(data, data + size_t(w) * h * 4);
        stbi_image_free(data);
        return p;
    }
};

// How far a picture is from another: the mean difference of the colour channels (0..255),
// and the share of pixels of which some channel is off by more than kChanged.
struct Difference {
    static constexpr int kChanged = 40;
    double mean = 0;
    double changedShare = 0;

    static Difference of(const Picture& a, const Picture& b) {
        Difference d;
        size_t n = a.rgba.size() / 4, changed = 0;
        double sum = 0;
        for (size_t i = 0; i < n; ++i) {
            int worst = 0;
            for (size_t c = 0; c < 3; ++c) {
                int e = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
                sum += e;
                worst = std::max(worst, e);
            }
            if (worst > kChanged) ++changed;
        }
        d.mean = sum / double(3 * n);
        d.changedShare = double(changed) / double(n);
        return d;
    }

    // Within the look: shading may move a little everywhere, and a few edges may fall on other
    // pixels, but no part of the picture may change its colour.
    bool sameLook() const { return mean <= 3.0 && changedShare <= 0.01; }

    // Low against High. Low has no highlights, its light is worked out per vertex, its ground's
    // patterns and shadows come from a light map of a quarter metre a texel (softer lines and
    // shadow edges), and the walls take no shadow of other houses: that moves the shading
    // everywhere by a few levels and a few percent of the pixels (edges, the houses' shaded
    // walls) by more. A missing shadow of the houses or the bus, a missing road or lost
    // windows moves far more than that (LowLooksLikeHigh shows it).
    bool closeToHigh() const { return mean <= kLowMean && changedShare <= kLowChanged; }
    static constexpr double kLowMean = 7.0;
    static constexpr double kLowChanged = 0.06;
};

std::ostream& operator<<(std::ostream& os, const Difference& d) {
    return os << "mean " << d.mean << ", changed " << d.changedShare * 100 << "% of the pixels";
}

struct Moment {
    const char* name;
    const char* scene;
    int level, bus;
    double at; // seconds into the level
};

// A town street with the bus and its shadow, a stop being boarded, and the coin course.
const Moment kMoments[] = {
    {"route-street", "GamePlay", 8, 0, 30},
    {"route-boarding", "GamePlay", 1, 0, 22},
    {"coin-course", "SampleScene2", 0, 1, 50},
};

class LookTest : public GlFixture {
protected:
    // Runs the moment's level to its time, following every frame's poses as a screenshot run
    // does; then draw() pictures it.
    void runTo(const Moment& m) {
        view.reset();
        session.reset(); // it holds its saved progress locked
        data = std::make_unique<TempDir>(); // each level from a new player's save
        shell::Options options;
        options.scene = m.scene;
        options.level = m.level;
        options.bus = m.bus;
        options.root = BUSGAME_SOURCE_ROOT;
        options.dataDir = data->path();
        session = std::make_unique<shell::Session>(options, notices, *store);
        session->loadFirstScene();
        Runtime& rt = session->runtime();
        auto autopilot = shell::Autopilot::create(rt, nullptr);
        ASSERT_TRUE(autopilot) << m.name;
        view = std::make_unique<GameView>(imgui(), session->scenes().root() + "/assets");
        constexpr double kStep = 1.0 / 60;
        while (rt.time().realTime() + 1e-9 < m.at) {
            autopilot->drive(rt);
            rt.frame(kStep);
            view->frameDone(rt);
            view->follow(rt, kStep);
            // The last frames before the moment are drawn Low too, as a player's would be, so
            // that it has seen what moves (which casts a shadow of its own) and what stands; ten
            // of them, as slow motion moves the bodies only every fourth frame.
            if (rt.time().realTime() + 1e-9 >= m.at - 10.5 * kStep) draw(false, RenderQuality::Low);
        }
    }

    // The frame as the window's screenshot draws it; `again` collects the scene anew (after a
    // change to it) without moving anything on.
    Picture draw(bool again = false, RenderQuality quality = RenderQuality::High) {
        view->scene().setQuality(quality);
        view->scene().bakeWholeMapNext(); // one frame drawn: all of the Low light map in it
        FrameRequest f;
        f.width = kWidth;
        f.height = kHeight;
        f.uiWidth = float(kWidth);
        f.uiHeight = float(kHeight);
        f.followed = !again;
        bind();
        view->draw(session->runtime(), f);
        return Picture::halve(read().rgba);
    }

    std::unique_ptr<TempDir> data;
    std::ostringstream notices;
    std::unique_ptr<PlayerStore> store = PlayerStore::desktop();
    std::unique_ptr<shell::Session> session;
    std::unique_ptr<GameView> view;
};

TEST_F(LookTest, MomentsOfTheLevelsLookAsTheirPictures) {
    const bool write = std::getenv("BUSGAME_LOOK_WRITE") != nullptr;
    for (const Moment& m : kMoments) {
      runTo(m);
      if (HasFatalFailure()) return;
      for (RenderQuality quality : {RenderQuality::High, RenderQuality::Low}) {
        std::string name = std::string(m.name) + (quality == RenderQuality::Low ? "-low" : "");
        SCOPED_TRACE(name);
        Picture shot = draw(false, quality);
        std::string path = kLookDir + "/" + name + ".png";
        if (write) {
            std::filesystem::create_directories(kLookDir);
            std::string error;
            ASSERT_TRUE(Screenshot::writePng(path, shot.rgba, Picture::kW, Picture::kH, error)) << error;
            continue;
        }
        Picture reference = Picture::load(path);
        ASSERT_FALSE(reference.rgba.empty()) << "no picture " << path;
        Difference d = Difference::of(shot, reference);
        EXPECT_TRUE(d.sameLook()) << d;
        if (!d.sameLook()) {
            // Kept next to the test program, to be looked at beside the reference.
            std::string now = (std::filesystem::current_path() / (name + "-now.png")).string(), error;
            Screenshot::writePng(now, shot.rgba, Picture::kW, Picture::kH, error);
            ADD_FAILURE() << "drawn now: " << now;
        }
      }
    }
}

// The tolerance holds small shading changes and catches missing parts: the same frame drawn
// with a slightly weaker sun, without the sun's shadows, and without the roads.
TEST_F(LookTest, TheToleranceTakesShadingButNotMissingShadowsOrRoads) {
    runTo(kMoments[0]);
    if (HasFatalFailure()) return;
    Picture shot = draw();
    Runtime& rt = session->runtime();
    Light* sun = nullptr;
    std::vector<Renderer*> roads;
    std::vector<SceneObject*> all;
    for (size_t i = 0; i < rt.activeScene().rootCount(); ++i) all.push_back(&rt.activeScene().root(i));
    while (!all.empty()) {
        SceneObject* o = all.back();
        all.pop_back();
        if (!sun) sun = o->getComponent<Light>();
        for (Renderer* r : o->getComponents<Renderer>())
            for (const auto& m : r->materials())
                if (m.alive() && m->pattern == "road") roads.push_back(r);
        for (size_t i = 0; i < o->childCount(); ++i) all.push_back(&o->child(i));
    }
    ASSERT_TRUE(sun);
    ASSERT_FALSE(roads.empty());

    EXPECT_TRUE(Difference::of(draw(true), shot).sameLook()) << "drawn again";
    float intensity = sun->intensity;
    sun->intensity = intensity * 0.97f;
    Difference dimmer = Difference::of(draw(true), shot);
    EXPECT_TRUE(dimmer.sameLook()) << dimmer;
    sun->intensity = intensity;

    sun->shadows = false;
    Difference noShadows = Difference::of(draw(true), shot);
    EXPECT_FALSE(noShadows.sameLook()) << noShadows;
    sun->shadows = true;

    for (Renderer* r : roads) r->setEnabled(false);
    Difference noRoads = Difference::of(draw(true), shot);
    EXPECT_FALSE(noRoads.sameLook()) << noRoads;
}

// Low is close to High at every moment, and the closeness still catches a Low that lost the
// still world's shadows, the moving shapes' shadows, the roads or the windows.
TEST_F(LookTest, LowLooksLikeHigh) {
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.name);
        runTo(m);
        if (HasFatalFailure()) return;
        Picture high = draw(false, RenderQuality::High);
        Difference d = Difference::of(draw(true, RenderQuality::Low), high);
        EXPECT_TRUE(d.closeToHigh()) << d;
    }

    runTo(kMoments[0]);
    if (HasFatalFailure()) return;
    Picture high = draw(false, RenderQuality::High);
    Runtime& rt = session->runtime();
    Light* sun = nullptr;
    std::vector<Renderer*> roads;
    std::vector<Material*> windows;
    std::vector<SceneObject*> all;
    for (size_t i = 0; i < rt.activeScene().rootCount(); ++i) all.push_back(&rt.activeScene().root(i));
    while (!all.empty()) {
        SceneObject* o = all.back();
        all.pop_back();
        if (!sun) sun = o->getComponent<Light>();
        for (Renderer* r : o->getComponents<Renderer>())
            for (const auto& mat : r->materials()) {
                if (mat.alive() && mat->pattern == "road") roads.push_back(r);
                // The houses' fronts: rows of windows, or a brick terrace, shops or an office.
                if (mat.alive() && (mat->pattern == "windows" || mat->pattern.rfind("facade-", 0) == 0))
                    windows.push_back(mat.get());
            }
        for (size_t i = 0; i < o->childCount(); ++i) all.push_back(&o->child(i));
    }
    ASSERT_TRUE(sun);
    ASSERT_FALSE(roads.empty());
    ASSERT_FALSE(windows.empty());
    EXPECT_TRUE(Difference::of(draw(true, RenderQuality::Low), high).closeToHigh());

    sun->shadows = false;
    Difference noShadows = Difference::of(draw(true, RenderQuality::Low), high);
    EXPECT_FALSE(noShadows.closeToHigh()) << "no shadows: " << noShadows;
    sun->shadows = true;
    for (Renderer* r : roads) r->setEnabled(false);
    Difference noRoads = Difference::of(draw(true, RenderQuality::Low), high);
    EXPECT_FALSE(noRoads.closeToHigh()) << "no roads: " << noRoads;
    for (Renderer* r : roads) r->setEnabled(true);
    for (Material* w : windows) w->pattern = "plain";
    Difference noWindows = Difference::of(draw(true, RenderQuality::Low), high);
    EXPECT_FALSE(noWindows.closeToHigh()) << "no windows: " << noWindows;
    for (Material* w : windows) w->pattern = "windows";
}

} // namespace
