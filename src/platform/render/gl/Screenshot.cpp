/*
 * Reads the framebuffer back in one call, turns the rows over in place through a one-row buffer
 * and sets every alpha to 255 before the pixels go to the PNG encoder. Reading needs a current
 * OpenGL context; encoding pixels already read does not.
 */
#include "platform/render/gl/Screenshot.h"

#include <stb_image_write.h>

#include <algorithm>

#include "platform/render/gl/Gl.h"

namespace rt {

std::vector<uint8_t> Screenshot::read(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows start at the bottom.
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> line(row);
    // Stops at half the height, or the rows would be swapped back: of 5 rows, 0 swaps with 4, 1
    // with 3, and 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + size_t(y) * row;
        uint8_t* b = pixels.data() + size_t(height - 1 - y) * row;
        std::copy(a, a + row, line.data());
        std::copy(b, b + row, a);
        std::copy(line.data(), line.data() + row, b);
    }
    // The window is opaque whatever the alpha the blending left behind.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool Screenshot::writePng(const std::string& path, int width, int height, std::string& error) {
    return writePng(path, read(width, height), width, height, error);
}

// `error` is set only on failure.
bool Screenshot::writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, std::string& error) {
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

} // namespace rt
