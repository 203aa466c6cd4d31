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
    // Binds the window's own framebuffer.
    static void unbind();
    // The framebuffer bound last through here (0: the window's), kept track of rather than
    // asked of the driver: a query waits for the driver, which a browser's GL pays dearly for.
    // Code that binds other framebuffers itself binds this one again when it is done.
    static unsigned boundFramebuffer();
    // Binds a framebuffer for drawing and reading and remembers it.
    static void bindFramebuffer(unsigned fbo);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    bool complete_ = false;
};

} // namespace rt
