#pragma once
#include <cstdint>
#include <vector>

namespace rt {

// The tiling noise the surface patterns read: two channels of smooth value noise, red with three
// octaves, green with one. Built once, the same on every run.
class NoiseTexture {
public:
    static constexpr int kSize = 256;

    // kSize * kSize pairs of (red, green), rows from y = 0; wraps seamlessly at every edge.
    static std::vector<uint8_t> generate();
    // Uploads it with mipmaps and repeat wrapping; returns the texture.
    static unsigned upload();
};

} // namespace rt
