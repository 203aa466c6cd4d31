/*
 * Gives the drawing tests one shared hidden window, ImGui layer and offscreen target, held in
 * statics that outlive each suite. Setup either fills them or records a skip reason, which each
 * test's SetUp checks before its body runs. A test then binds the target, draws, and reads back a
 * Frame to compare, count colours in or probe at a world point.
 */
#include "GlFixture.h"

#include <algorithm>
#include <set>

#include "platform/render/gl/Screenshot.h"

std::unique_ptr<rt::Window> GlFixture::window_;
std::unique_ptr<rt::ImGuiLayer> GlFixture::imgui_;
std::unique_ptr<rt::OffscreenTarget> GlFixture::target_;
std::string GlFixture::skipReason_;

void GlFixture::SetUpTestSuite() {
    // Runs again for each suite built on this fixture; an earlier success or failure stands, so
    // nothing is opened or tried twice.
    if (window_ || !skipReason_.empty()) return;
    rt::WindowConfig config;
    config.visible = false;
    config.vsync = false;
    std::string why;
    window_ = rt::WindowHost::desktop()->open(config, why);
    if (!window_) {
        skipReason_ = "no window: " + why + " (run under xvfb-run)";
        return;
    }
    imgui_ = std::make_unique<rt::ImGuiLayer>(*window_);
    target_ = std::make_unique<rt::OffscreenTarget>(kWidth, kHeight);
    if (!target_->complete()) skipReason_ = "no offscreen framebuffer";
}

// The window stays open for the whole program (GLFW is set up once per process) and closes
// before main returns, ahead of the driver's own exit handlers.
void GlFixture::TearDownTestSuite() {}

void GlFixture::closeAll() {
    // Reverse of the order of creation: the target and the layer go while the window and its
    // context still exist.
    target_.reset();
    imgui_.reset();
    window_.reset();
}

namespace {
struct CloseWindowAtEnd : ::testing::Environment {
    void TearDown() override { GlFixture::closeAll(); }
};
::testing::Environment* const closeWindowAtEnd = ::testing::AddGlobalTestEnvironment(new CloseWindowAtEnd);
} // namespace

// A skip here keeps the test body from running, so bind() and read() don't meet a null target_.
void GlFixture::SetUp() {
    if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
}

void GlFixture::bind() const { target_->bind(); }

GlFixture::Frame GlFixture::read() const {
    Frame im;
    im.rgba = rt::Screenshot::read(kWidth, kHeight);
    return im;
}

// Alpha is ignored, and a channel off by 8 still counts as equal, by 9 not. `o` must be at least
// as large as this frame.
double GlFixture::Frame::differenceFrom(const Frame& o) const {
    size_t differing = 0, n = rgba.size() / 4;
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(rgba[i * 4 + size_t(c)]) - int(o.rgba[i * 4 + size_t(c)])) > 8) {
                ++differing;
                break;
            }
    return double(differing) / double(n);
}

size_t GlFixture::Frame::colours(size_t cap) const {
    std::set<uint32_t> seen;
    // Looks at every 97th pixel, about 9,500 of a full frame; 97 doesn't divide the width, so the
    // samples shift across the columns from row to row.
    for (size_t i = 0; i + 3 < rgba.size() && seen.size() < cap; i += 4 * 97)
        seen.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    return seen.size();
}

GlFixture::Pixel GlFixture::pixelOf(const Frame& f, const rt::Mat4& viewProjection, const rt::Vec3& p) {
    rt::Vec3 ndc = viewProjection.transformPoint(p);
    // NDC y points up but rows run down, hence the flip: (0, 0) gives pixel (640, 360), and y = 1
    // gives row 0.
    int x = int((ndc.x * 0.5f + 0.5f) * kWidth), y = int((0.5f - ndc.y * 0.5f) * kHeight);
    EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "off screen: " << p.x << "," << p.y << "," << p.z;
    // EXPECT_TRUE doesn't stop the test, so the clamp keeps the index inside the frame.
    return f.at(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
}
