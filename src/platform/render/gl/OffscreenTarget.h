#pragma once

namespace rt {

// A framebuffer of a fixed size to draw a frame into without a visible window (screenshots
// come out the same size whatever the window manager did to the window).
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool complete() const { return complete_; }
    // Binds it for drawing and reading.
    void bind() const;
    static void unbind();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    bool complete_ = false;
};

} // namespace rt
