/*
 * Uploads picture files as mipmapped OpenGL textures on first request and keeps them until the
 * cache is destroyed. get() fills one map entry per requested name, and later calls return that
 * entry without touching the disk. Loading and destruction both issue GL calls, so a context must
 * be current for each.
 */
#include "platform/render/gl/TextureCache.h"

#include <filesystem>

#include <stb_image.h>

#include "platform/core/Log.h"
#include "platform/render/gl/DriverScope.h"
#include "platform/render/gl/Gl.h"

namespace rt {

TextureCache::~TextureCache() {
    for (auto& [file, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
}

const TextureCache::Texture& TextureCache::get(const std::string& file, Log& log) {
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second;
    // The entry exists before the load is tried: a failed file keeps id 0, and later calls return
    // it without another attempt or warning.
    Texture& t = textures_[file];

    namespace fs = std::filesystem;
    fs::path path = fs::path(assetsDir_) / file;
    // The assets folder wins when both places have the file.
    if (!fs::exists(path) && fs::exists(fs::path(assetsDir_) / "pictures" / file)) path = fs::path(assetsDir_) / "pictures" / file;
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes the pixels RGBA whatever the file holds, matching the upload
    // below.
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        log.warning("picture " + path.string() + " cannot be shown: " + (why ? why : "unreadable") + "; drawing its colour");
        return t;
    }
    DriverScope driver;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(pixels);
    t.width = w;
    t.height = h;
    return t;
}

} // namespace rt
