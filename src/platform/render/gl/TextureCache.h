#pragma once
#include <map>
#include <string>

#include "platform/core/Fwd.h"

namespace rt {

// Pictures as OpenGL textures, loaded once per file with stb_image. A file that cannot be
// loaded is reported once and then drawn as its image's plain colour.
class TextureCache {
public:
    struct Texture {
        unsigned id = 0; // 0: not loadable
        int width = 0, height = 0;
    };

    explicit TextureCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // `file` as a Picture names it, relative to the assets folder (or to assets/pictures).
    const Texture& get(const std::string& file, Log& log);

private:
    std::string assetsDir_;
    std::map<std::string, Texture> textures_;
};

} // namespace rt
