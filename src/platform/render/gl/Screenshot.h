#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// Reads the bound framebuffer and writes it as a PNG.
class Screenshot {
public:
    // RGBA rows from the top of the image down.
    static std::vector<uint8_t> read(int width, int height);
    // Returns false with the reason in `error`.
    static bool writePng(const std::string& path, int width, int height, std::string& error);
    static bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, std::string& error);
};

} // namespace rt
