// The browser's touch events on the game's canvas, as TouchTracker fingers. The page's
// coordinates are CSS pixels; the window's are the canvas's own pixels, so each point is scaled
// by the canvas's size over its CSS size (the device's pixel ratio, or whatever the page made it).
#include "platform/render/window/TouchScreen.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/render/window/TouchTracker.h"

namespace rt {

namespace {

constexpr const char* kCanvas = "#canvas";

// What the page's touch events feed.
struct Listener {
    TouchTracker* tracker = nullptr;
    bool seen = false; // a touch came, whatever the browser said of the device
};

void cssToPixels(float& sx, float& sy) {
    double cssW = 0, cssH = 0;
    int w = 0, h = 0;
    if (emscripten_get_element_css_size(kCanvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS ||
        emscripten_get_canvas_element_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || cssW <= 0 || cssH <= 0) {
        sx = sy = 1;
        return;
    }
    sx = float(w / cssW);
    sy = float(h / cssH);
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* listener = static_cast<Listener*>(user);
    TouchTracker* tracker = listener->tracker;
    listener->seen = true;
    float sx = 1, sy = 1;
    cssToPixels(sx, sy);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue; // the event lists every finger down; only these changed
        int id = int(t.identifier);
        float x = float(t.targetX) * sx, y = float(t.targetY) * sy;
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: tracker->begin(id, x, y); break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: tracker->move(id, x, y); break;
        default: tracker->end(id, x, y); break; // touchend and touchcancel
        }
    }
    // Taken: the browser must not also make mouse clicks, scrolling or zooming of it.
    return EM_TRUE;
}

class CanvasTouchScreen final : public TouchScreen {
public:
    // The page's events stop coming once the screen goes.
    ~CanvasTouchScreen() override {
        if (!listener_.tracker) return;
        emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    }

    void listen(TouchTracker& tracker) override {
        listener_.tracker = &tracker;
        emscripten_set_touchstart_callback(kCanvas, &listener_, EM_TRUE, onTouch);
        emscripten_set_touchmove_callback(kCanvas, &listener_, EM_TRUE, onTouch);
        emscripten_set_touchend_callback(kCanvas, &listener_, EM_TRUE, onTouch);
        emscripten_set_touchcancel_callback(kCanvas, &listener_, EM_TRUE, onTouch);
        // A phone or tablet says so in maxTouchPoints; a desktop browser says 0.
        declared_ = EM_ASM_INT({ return (navigator.maxTouchPoints || 0) > 0 ? 1 : 0; }) != 0;
    }

    bool present() const override { return listener_.seen || declared_; }

private:
    Listener listener_;
    bool declared_ = false; // the browser says the device has touch points (asked once)
};

} // namespace

std::unique_ptr<TouchScreen> TouchScreen::browser() { return std::make_unique<CanvasTouchScreen>(); }

} // namespace rt
