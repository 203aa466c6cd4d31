#pragma once
// A hidden window with its OpenGL context, the ImGui layer and an offscreen 1280 x 720 frame,
// opened once for all the drawing tests of the program. Without a display the tests skip.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Vec3.h"
#include "platform/render/gl/Mat4.h"
#include "platform/render/gl/OffscreenTarget.h"
#include "platform/render/ui/ImGuiLayer.h"
#include "platform/render/window/WindowHost.h"

class GlFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 1280, kHeight = 720;

    struct Pixel {
        int r, g, b;
        bool near(int R, int G, int B, int tol = 6) const {
            return std::abs(r - R) <= tol && std::abs(g - G) <= tol && std::abs(b - B) <= tol;
        }
        float luminance() const { return 0.299f * float(r) + 0.587f * float(g) + 0.114f * float(b); }
    };

    struct Frame {
        std::vector<uint8_t> rgba; // rows from the top
        Pixel at(int x, int y) const {
            size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
            return {rgba[i], rgba[i + 1], rgba[i + 2]};
        }
        // The share of pixels that differ from another image's.
        double differenceFrom(const Frame& o) const;
        // How many different colours there are (up to a cap), to tell a picture from a blank.
        size_t colours(size_t cap = 64) const;
    };

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static void closeAll();
    void SetUp() override;

protected:
    // Binds the offscreen frame; draw, then read().
    void bind() const;
    Frame read() const;
    // The pixel of `f` a world point lands on through `viewProjection` (a point off the frame
    // fails the test and reads its nearest edge pixel).
    static Pixel pixelOf(const Frame& f, const rt::Mat4& viewProjection, const rt::Vec3& p);
    rt::ImGuiLayer& imgui() const { return *imgui_; }

    static std::string skipReason_;

private:
    static std::unique_ptr<rt::Window> window_;
    static std::unique_ptr<rt::ImGuiLayer> imgui_;
    static std::unique_ptr<rt::OffscreenTarget> target_;
};
