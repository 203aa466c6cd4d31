// A browser page's canvas with WebGL2, through emscripten's GLFW (its 3.2 API).
#include "platform/render/window/WindowHost.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/window/internal/GlfwWindow.h"

namespace rt {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kRefresh = 1.0 / 60; // the page's animation frames

// Emscripten's GLFW makes a WebGL2 context (the link asks for WebGL 2 only); the desktop's
// profile hints mean nothing there.
void contextHints() {}

class PageWindow final : public GlfwWindow {
public:
    bool open(const WindowConfig& config, std::string& error) { return openWith(config, contextHints, error); }

    std::string rendererName() const override {
        // WebGL's own RENDERER is always "WebKit WebGL"; the driver's name is the extension's.
        char* name = reinterpret_cast<char*>(EM_ASM_INT({
            var gl = Module.ctx;
            var ext = gl && gl.getExtension("WEBGL_debug_renderer_info");
            var text = ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : "";
            var size = lengthBytesUTF8(text) + 1;
            var ptr = _malloc(size);
            stringToUTF8(text, ptr, size);
            return ptr;
        }));
        std::string out = name ? name : "";
        free(name);
        return out;
    }

    double drawSeconds(double frameStart, double sincePrevious) override {
        // A frame that fits comes one refresh after the last; one that does not, a refresh
        // later. Half a refresh less than the interval puts a kept frame rate below the
        // governor's step-up mark and a missed refresh above its step-down mark.
        return std::max(glfwGetTime() - frameStart, sincePrevious - kRefresh / 2);
    }

    float pixelRatio() const override {
        // The canvas's pixels over its CSS size, as fitToPage made them (the device's ratio).
        double cssWidth = 0, cssHeight = 0;
        if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS || cssWidth <= 0)
            return float(std::clamp(emscripten_get_device_pixel_ratio(), 0.5, 8.0));
        return float(std::clamp(double(width()) / cssWidth, 0.5, 8.0));
    }

protected:
    // GLFW 3.2 has no hover attribute; the page reports the pointer only while it is over the
    // canvas.
    bool pointerInside() const override { return EM_ASM_INT({ return Module.pointerInside ? 1 : 0; }) != 0; }

    void fitToPage() override {
        // The canvas's CSS size is the page's layout; its pixels are that times the device pixel
        // ratio, so the picture is sharp on a phone. Module.setCanvasSize tells GLFW (its window
        // and framebuffer sizes follow) without touching the CSS size.
        double cssWidth = 0, cssHeight = 0;
        if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
        double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.5);
        int w = std::max(1, int(std::lround(cssWidth * ratio))), h = std::max(1, int(std::lround(cssHeight * ratio)));
        int current = 0, currentHeight = 0;
        glfwGetFramebufferSize(handle(), &current, &currentHeight);
        if (w != current || h != currentHeight) EM_ASM({ Module.setCanvasSize($0, $1); }, w, h);
    }
};

class PageHost final : public WindowHost {
public:
    // A page always has its canvas; whether WebGL2 is there is known only when the context opens.
    bool displayNamed() const override { return true; }

    std::unique_ptr<Window> open(const WindowConfig& config, std::string& error) override {
        auto window = std::make_unique<PageWindow>();
        if (!window->open(config, error)) return nullptr;
        return window;
    }
};

} // namespace

std::unique_ptr<WindowHost> WindowHost::browser() { return std::make_unique<PageHost>(); }

} // namespace rt
