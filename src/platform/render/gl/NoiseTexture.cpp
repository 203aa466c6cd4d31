#include "platform/render/gl/NoiseTexture.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/DriverScope.h"
#include "platform/render/gl/Gl.h"

namespace rt {

namespace {

float lattice(int x, int y, int cells, uint32_t seed) {
    x = ((x % cells) + cells) % cells; // wrap so the tile repeats
    y = ((y % cells) + cells) % cells;
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFF) / 65535.0f;
}

// Smooth value noise with `cells` lattice cells across the tile, at texel (x, y).
float octave(int x, int y, int cells, uint32_t seed) {
    float fx = float(x) * float(cells) / float(NoiseTexture::kSize), fy = float(y) * float(cells) / float(NoiseTexture::kSize);
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    float tx = fx - float(ix), ty = fy - float(iy);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = lattice(ix, iy, cells, seed), b = lattice(ix + 1, iy, cells, seed);
    float c = lattice(ix, iy + 1, cells, seed), d = lattice(ix + 1, iy + 1, cells, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

} // namespace

std::vector<uint8_t> NoiseTexture::generate() {
    std::vector<uint8_t> out(size_t(kSize) * kSize * 2);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float r = 0.55f * octave(x, y, 32, 1) + 0.3f * octave(x, y, 64, 2) + 0.15f * octave(x, y, 128, 3);
            float g = octave(x, y, 32, 4);
            size_t i = (size_t(y) * kSize + size_t(x)) * 2;
            out[i] = uint8_t(std::lround(std::clamp(r, 0.0f, 1.0f) * 255));
            out[i + 1] = uint8_t(std::lround(std::clamp(g, 0.0f, 1.0f) * 255));
        }
    return out;
}

unsigned NoiseTexture::upload() {
    std::vector<uint8_t> pixels = generate();
    DriverScope driver;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, kSize, kSize, 0, GL_RG, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // One mip level per lookup, not a blend of two: half the texel reads, and the noise is too
    // faint for the step between levels to show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

} // namespace rt
