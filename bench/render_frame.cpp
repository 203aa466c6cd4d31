// Frame time of the window's drawing on a town-sized scene: ~1700 boxes, cylinders and spheres
// (streets, kerbs, houses, trees, lamps, parked cars) with a sun and shadows, a few UI widgets,
// seen from a bus driving down the main street, drawn at 1280 x 720 into an offscreen frame and
// finished (glFinish), as the window would.
// Needs a display: run under xvfb-run -a -s "-screen 0 1280x720x24". Reports the median and
// the 95th percentile of the frame times besides Google Benchmark's mean, and the CPU time of a
// frame, every thread of the process (the rasteriser's) together.
//
// It pins itself: two llvmpipe threads (LP_NUM_THREADS, unless set already) and the first two
// cores it may run on (taskset -c 2,3 picks which), so the figures compare across machines
// with more cores.
//
//   Town                  the scene, built in code, and the camera's drive down the main street
//   Screen                one hidden window with its ImGui layer and offscreen frame
//   townFrame             BM_TownFrame, ...NoShadows, ...Scaled (render scales 0.7 and 0.5)
//   BM_RouteLevel         the game's largest route level driven by the autopilot from its start
//                         to its end, frame and drawing, at full size and the software default,
//                         drawn High (low:0) or Low (low:1); BUSGAME_FRAMES_DUMP=FILE writes
//                         each timed frame to FILE
//   BM_DriverFloor        a clear and one textured triangle over the frame: the driver's floor
//   BM_TownCollect        the CPU side alone: the scene walked into a draw list
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <memory>
#include <vector>

#include "BenchFolder.h"
#include "app/shell/Autopilot.h"
#include "app/shell/Options.h"
#include "app/shell/Session.h"
#include "platform/core/Outcome.h"
#include "platform/core/MathConstants.h"
#include "platform/core/Runtime.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/OffscreenTarget.h"
#include "platform/render/ui/GameView.h"
#include "platform/render/ui/ImGuiLayer.h"
#include "platform/render/window/ResolutionGovernor.h"
#include "platform/render/window/WindowHost.h"
#include "platform/scene/SceneFiles.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"

using namespace rt;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Town {
    Runtime rt;
    int renderers = 0;
    Light* sun = nullptr;
    Transform* camera = nullptr;

    // The view of a bus driving down the main street at 50 km/h, a step per frame.
    void driveOn(int frame) {
        float z = -150 + std::fmod(float(frame) * 0.23f, 280.0f);
        camera->setPosition({2, 5, z});
        camera->lookAt({2, 1.5f, z + 20});
    }

    Renderer& add(SceneObject& parent, const char* name, Renderer::Shape shape, Vec3 at, Vec3 size, Material& m) {
        SceneObject& o = parent.addChild(name);
        o.transform().setLocalPosition(at);
        Renderer& r = o.addComponent<Renderer>();
        r.shape = shape;
        r.size = size;
        r.setMaterials({&m});
        ++renderers;
        return r;
    }

    Town() {
        auto scene = std::make_unique<Scene>("Town");
        auto mat = [&](const char* n, Color c, const char* pattern = "") -> Material& {
            return scene->addAsset(std::make_unique<Material>(n, c, pattern));
        };
        Material& grass = mat("Grass", {0.32f, 0.58f, 0.25f, 1}, "grass");
        Material& road = mat("Road", {0.2f, 0.2f, 0.22f, 1}, "road");
        Material& kerb = mat("Kerb", {0.7f, 0.7f, 0.68f, 1});
        Material& wall = mat("Wall", {0.85f, 0.75f, 0.6f, 1}, "windows");
        wall.secondColor = {0.25f, 0.35f, 0.5f, 1};
        Material& brick = mat("Brick", {0.65f, 0.3f, 0.22f, 1}, "brick");
        brick.secondColor = {0.8f, 0.78f, 0.72f, 1};
        Material& roof = mat("Roof", {0.45f, 0.2f, 0.18f, 1});
        Material& trunk = mat("Trunk", {0.4f, 0.28f, 0.18f, 1});
        Material& leaves = mat("Leaves", {0.2f, 0.5f, 0.2f, 1});
        Material& lamp = mat("Lamp", {0.3f, 0.3f, 0.32f, 1}, "metal");
        Material& car = mat("Car", {0.8f, 0.15f, 0.1f, 1}, "metal");
        Material& glass = mat("Glass", {0.5f, 0.7f, 0.9f, 0.5f}, "glass");
        Material& sky = mat("Sky", {0.3f, 0.52f, 0.9f, 1}, "sky");
        sky.secondColor = {0.82f, 0.88f, 0.98f, 1};
        scene->setSkyMaterial(&sky);

        SceneObject& world = scene->createRoot("World");
        add(world, "Ground", Renderer::Shape::Plane, {0, 0, 0}, {800, 1, 800}, grass);
        // A 6 x 6 grid of blocks, 60 m apart, with streets between them.
        for (int i = -3; i <= 3; ++i) {
            add(world, "StreetNS", Renderer::Shape::Box, {float(i) * 60, 0.05f, 0}, {10, 0.1f, 420}, road);
            add(world, "StreetEW", Renderer::Shape::Box, {0, 0.05f, float(i) * 60}, {420, 0.1f, 10}, road);
        }
        for (int bx = -3; bx < 3; ++bx)
            for (int bz = -3; bz < 3; ++bz) {
                Vec3 c{float(bx) * 60 + 30, 0, float(bz) * 60 + 30};
                SceneObject& block = world.addChild("Block");
                block.transform().setLocalPosition(c);
                for (int k = 0; k < 4; ++k) { // kerbs
                    float s = k < 2 ? 1.0f : -1.0f;
                    Vec3 at = k % 2 ? Vec3{s * 24.5f, 0.15f, 0} : Vec3{0, 0.15f, s * 24.5f};
                    Vec3 size = k % 2 ? Vec3{0.4f, 0.3f, 49} : Vec3{49, 0.3f, 0.4f};
                    add(block, "Kerb", Renderer::Shape::Box, at, size, kerb);
                }
                for (int h = 0; h < 6; ++h) { // houses round the block
                    float a = float(h) / 6.0f * 2 * kPi;
                    Vec3 at{std::cos(a) * 15, 0, std::sin(a) * 15};
                    float height = 6 + float((bx * 7 + bz * 3 + h) % 5) * 3;
                    add(block, "House", Renderer::Shape::Box, at + Vec3{0, height / 2, 0}, {8, height, 8}, h % 2 ? wall : brick);
                    add(block, "Roof", Renderer::Shape::Box, at + Vec3{0, height + 0.3f, 0}, {8.6f, 0.6f, 8.6f}, roof);
                    add(block, "Window", Renderer::Shape::Box, at + Vec3{0, 2, 4.05f}, {3, 1.5f, 0.1f}, glass);
                }
                for (int t = 0; t < 6; ++t) { // trees and lamps along the kerbs
                    Vec3 at{-20 + float(t) * 8, 0, 22};
                    add(block, "Trunk", Renderer::Shape::Cylinder, at + Vec3{0, 1.5f, 0}, {0.4f, 3, 0.4f}, trunk);
                    add(block, "Crown", Renderer::Shape::Sphere, at + Vec3{0, 4, 0}, {3, 3, 3}, leaves);
                    add(block, "Lamp", Renderer::Shape::Cylinder, at + Vec3{3, 2.5f, 0}, {0.15f, 5, 0.15f}, lamp);
                }
                for (int p = 0; p < 3; ++p) { // parked cars
                    Vec3 at{-15 + float(p) * 12, 0.8f, -21};
                    add(block, "Car", Renderer::Shape::Box, at, {1.8f, 1.2f, 4.2f}, car);
                    add(block, "CarTop", Renderer::Shape::Box, at + Vec3{0, 0.9f, 0}, {1.6f, 0.7f, 2.2f}, glass);
                }
            }
        SceneObject& sun = scene->createRoot("Sun");
        sun.transform().setEulerAngles({48, 35, 0});
        this->sun = &sun.addComponent<Light>();
        SceneObject& cam = scene->createRoot("Camera");
        cam.transform().setPosition({2, 5, -80});
        cam.transform().lookAt({2, 1.5f, -60});
        cam.addComponent<Camera>();
        camera = &cam.transform();
        SceneObject& ui = scene->createRoot("Ui");
        Panel& panel = ui.addComponent<Panel>();
        panel.rect = {40, 40, 300, 90};
        Text& text = ui.addChild("Time").addComponent<Text>();
        text.rect = {40, 40, 300, 90};
        text.text = "06:45";
        for (int b = 0; b < 4; ++b) {
            Button& button = ui.addChild("Button").addComponent<Button>();
            button.rect = {980, 40 + float(b) * 80, 260, 64};
            button.label = "Button";
        }
        rt.installScene(std::move(scene));
    }
};

// Two rasteriser threads on two cores: llvmpipe reads LP_NUM_THREADS when the context is made,
// and its threads inherit the affinity of the thread that makes it.
void pinToTwoCores() {
    setenv("LP_NUM_THREADS", "2", 0);
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    cpu_set_t two;
    CPU_ZERO(&two);
    int picked = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && picked < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++picked;
        }
    sched_setaffinity(0, sizeof two, &two);
}

struct Screen {
    std::unique_ptr<Window> window;
    std::unique_ptr<ImGuiLayer> imgui;
    std::unique_ptr<OffscreenTarget> target;

    static Screen& get() {
        static Screen s = [] {
            Screen s;
            pinToTwoCores();
            WindowConfig c;
            c.visible = false;
            c.vsync = false;
            std::string why;
            s.window = WindowHost::desktop()->open(c, why);
            if (!s.window) {
                std::fprintf(stderr, "bench_render_frame: %s (run under xvfb-run)\n", why.c_str());
                return s;
            }
            s.imgui = std::make_unique<ImGuiLayer>(*s.window);
            s.target = std::make_unique<OffscreenTarget>(kWidth, kHeight);
            return s;
        }();
        return s;
    }
};

// A frame of 1/60 s into the 1280 x 720 offscreen target, the UI sized to it.
FrameRequest offscreenFrame() {
    FrameRequest f;
    f.width = kWidth;
    f.height = kHeight;
    f.dt = 1.0 / 60;
    f.uiWidth = kWidth;
    f.uiHeight = kHeight;
    return f;
}

// CPU seconds of every thread of the process (the rasteriser's too).
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void reportPercentiles(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

void townFrame(benchmark::State& state, bool shadows, float scale) {
    Screen& screen = Screen::get();
    if (!screen.window) {
        state.SkipWithError("no display");
        return;
    }
    Town town;
    town.sun->shadows = shadows;
    GameView view(*screen.imgui, ".");
    view.scene().setRenderScale(scale);
    screen.target->bind();
    int frame = 0;
    for (; frame < 3; ++frame) { // warm caches, build the shaders
        town.driveOn(frame);
        view.draw(town.rt, offscreenFrame());
    }
    glFinish();
    std::vector<double> ms;
    int redraws = 0;
    double cpu0 = processCpuSeconds();
    for (auto _ : state) {
        town.driveOn(frame++);
        auto t0 = std::chrono::steady_clock::now();
        view.draw(town.rt, offscreenFrame());
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        redraws += view.scene().stats().shadowRedraws;
    }
    // What a frame costs the machine, all threads together: on a busy machine this stays put
    // while the wall-clock times grow. Divided by the cores it ran on, it bounds the frame time.
    state.counters["cpu_ms"] = (processCpuSeconds() - cpu0) * 1000 / double(std::max<size_t>(ms.size(), 1));
    reportPercentiles(state, ms);
    const RenderStats& s = view.scene().stats();
    state.counters["renderers"] = town.renderers;
    state.counters["drawn"] = s.drawn;
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_casters"] = s.shadowCasters;
    // How often the still part of the shadow map had to be drawn again (the region moved on).
    state.counters["shadow_redraw_pct"] = ms.empty() ? 0 : 100.0 * redraws / double(ms.size());
}
void BM_TownFrame(benchmark::State& state) { townFrame(state, true, 1); }

// CPU seconds of every thread of the process so far.
double processCpuClock() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The game's largest route level (8), driven by the autopilot from the level's start to its
// outcome, as the window runs it: the game's frame, then the drawing, at a fixed render scale
// (100: full 1280 x 720; 50: where the window starts on a software rasteriser). Every frame of
// the level is run and its poses followed; of each `every` seconds, one whole second of frames
// is drawn and timed (every = 1 draws them all), so the samples spread over the whole route
// while runs of frames stay as the window draws them (the kept shadow map, the HUD's timers).
// The single iteration is the whole level.
void BM_RouteLevel(benchmark::State& state) {
    Screen& screen = Screen::get();
    if (!screen.window) {
        state.SkipWithError("no display");
        return;
    }
    const int level = int(state.range(0));
    const float scale = float(state.range(1)) / 100;
    const int every = std::max<int>(1, int(state.range(2)));
    const RenderQuality quality = state.range(3) ? RenderQuality::Low : RenderQuality::High;
    constexpr int kFramesPerSecond = 60;
    constexpr int kMaxFrames = 60 * 60 * 10; // a level that never ends stops after ten minutes
    for (auto _ : state) {
        shell::Options options;
        options.scene = "GamePlay";
        options.level = level;
        options.bus = 0;
        BenchFolder folder("busgame-bench-render");
        options.dataDir = folder.path();
        std::ostringstream notices;
        std::unique_ptr<rt::PlayerStore> store = rt::PlayerStore::desktop();
        shell::Session session(options, notices, *store);
        session.loadFirstScene();
        Runtime& rt = session.runtime();
        auto autopilot = shell::Autopilot::create(rt, nullptr);
        if (!autopilot) {
            state.SkipWithError("no autopilot for the level");
            return;
        }
        GameView view(*screen.imgui, session.scenes().root() + "/assets");
        view.scene().setRenderScale(scale);
        view.scene().setQuality(quality);
        screen.target->bind();
        for (int i = 0; i < 3; ++i) view.draw(rt, offscreenFrame()); // build the shaders
        glFinish();

        std::vector<double> ms;
        double cpu = 0;
        int frames = 0;
        int64_t outcomes = 0;
        int redraws = 0;
        double casters = 0, copied = 0;
        int bakes = 0;
        double bakeMs = 0;
        std::vector<double> unbakedMs; // the frames that baked no tile of the Low light map
        // BUSGAME_FRAMES_DUMP=FILE: a line per timed frame (frame, ms, CPU ms, tiles baked, shapes drawn).
        const char* dumpPath = std::getenv("BUSGAME_FRAMES_DUMP");
        FILE* dump = dumpPath ? std::fopen(dumpPath, "w") : nullptr;
        for (; frames < kMaxFrames; ++frames) {
            bool drawn = (frames / kFramesPerSecond) % every == 0;
            double c0 = processCpuClock();
            auto t0 = std::chrono::steady_clock::now();
            autopilot->drive(rt);
            rt.frame(1.0 / kFramesPerSecond);
            view.frameDone(rt);
            if (drawn) {
                view.draw(rt, offscreenFrame());
                glFinish();
                ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                cpu += processCpuClock() - c0;
                redraws += view.scene().stats().shadowRedraws;
                if (view.scene().stats().bakes) {
                    ++bakes;
                    bakeMs += ms.back();
                } else {
                    unbakedMs.push_back(ms.back());
                }
                if (dump)
                    std::fprintf(dump, "%d %.3f %.3f %d %d\n", frames, ms.back(), (processCpuClock() - c0) * 1000,
                                 view.scene().stats().bakes, view.scene().stats().drawn);
                casters += view.scene().stats().shadowCasters;
                copied += view.scene().stats().shadowCopied;
            } else {
                view.follow(rt, 1.0 / kFramesPerSecond);
            }
            if (auto* o = rt.findSystem<Outcome>(); o && o->reports() > outcomes) break;
        }
        if (dump) std::fclose(dump);
        state.counters["level_s"] = double(frames + 1) / kFramesPerSecond;
        state.counters["frames_timed"] = double(ms.size());
        // How often the still part of the shadow map was drawn again, and its casters.
        state.counters["shadow_redraw_pct"] = ms.empty() ? 0 : 100.0 * redraws / double(ms.size());
        state.counters["shadow_casters"] = ms.empty() ? 0 : casters / double(ms.size());
        // The share of the shadow map copied from its kept part, on average.
        state.counters["shadow_copy_pct"] = ms.empty() ? 0 : 100.0 * copied / double(ms.size());
        state.counters["cpu_ms"] = cpu * 1000 / double(std::max<size_t>(ms.size(), 1));
        // Low: the light map's bakes among the timed frames, and those frames' mean time.
        state.counters["bakes"] = bakes;
        state.counters["bake_frame_ms"] = bakes ? bakeMs / bakes : 0;
        // The 95th percentile of the other frames: how far the bakes move p95_ms.
        if (!unbakedMs.empty()) {
            std::sort(unbakedMs.begin(), unbakedMs.end());
            state.counters["p95_unbaked_ms"] = unbakedMs[std::min(unbakedMs.size() - 1, unbakedMs.size() * 95 / 100)];
        }
        reportPercentiles(state, ms);
        if (!ms.empty()) state.counters["max_ms"] = ms.back();
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_mb"] = double(u.ru_maxrss) / 1024; // the process's, so far
}
BENCHMARK(BM_RouteLevel)
    ->ArgNames({"level", "scale", "every", "low"})
    ->Args({8, 100, 8, 0})
    ->Args({8, int(std::lround(ResolutionGovernor::startScaleFor("llvmpipe") * 100)), 8, 0})
    ->Args({8, 100, 8, 1})
    ->Args({8, 50, 8, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same without the sun's shadow map, to see its share.
void BM_TownFrameNoShadows(benchmark::State& state) { townFrame(state, false, 1); }
BENCHMARK(BM_TownFrameNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// At the render scales the window falls back to when frames are slow (ResolutionGovernor).
void BM_TownFrameScaled(benchmark::State& state) { townFrame(state, true, float(state.range(0)) / 100); }
BENCHMARK(BM_TownFrameScaled)->Arg(70)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// What the driver cannot go under on this machine: a frame that clears colour and depth and
// fills the screen once with a textured triangle (a texel and a write per pixel), then
// glFinish. A scene's frame is compared against this, not against zero.
void BM_DriverFloor(benchmark::State& state) {
    Screen& screen = Screen::get();
    if (!screen.window) {
        state.SkipWithError("no display");
        return;
    }
    const char* vertex = R"GLSL(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)GLSL";
    const char* fragment = R"GLSL(
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColor;
void main() { outColor = texture(uTexture, vUv); }
)GLSL";
    GlProgram program("floor", vertex, fragment);
    std::vector<unsigned char> texels(256 * 256 * 4);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<unsigned char>(i * 37);
    GLuint texture = 0, vao = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenVertexArrays(1, &vao);
    screen.target->bind();
    glViewport(0, 0, kWidth, kHeight);
    std::vector<double> ms;
    double cpu0 = processCpuSeconds();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        glClearColor(0.4f, 0.5f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        program.use();
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["cpu_ms"] = (processCpuSeconds() - cpu0) * 1000 / double(std::max<size_t>(ms.size(), 1));
    reportPercentiles(state, ms);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &texture);
    glUseProgram(0);
}
BENCHMARK(BM_DriverFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The CPU side alone: walking the scene into a draw list.
void BM_TownCollect(benchmark::State& state) {
    Town town;
    DrawList list;
    for (auto _ : state) {
        list.collect(town.rt, 0, 1.0 / 60);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["items"] = double(list.items().size());
}
BENCHMARK(BM_TownCollect)->Unit(benchmark::kMicrosecond);

} // namespace
