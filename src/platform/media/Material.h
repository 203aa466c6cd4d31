#pragma once
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"

namespace rt {

// A surface look: a colour and a named pattern the renderer knows ("" plain, "road", "grass",
// "brick", "glass", "stripes", "sky", ...). Materials are named assets of the scene.
class Material : public Asset {
public:
    static constexpr const char* kAssetKind = "material";
    explicit Material(std::string name, Color color = {}, std::string pattern = {})
        : Asset(std::move(name), kAssetKind), color(color), pattern(std::move(pattern)) {}

    Color color;
    std::string pattern;
    Color secondColor{0.5f, 0.5f, 0.5f, 1}; // horizon of a sky, stripes of a pattern
    bool emissive = false;                   // unlit (lamps, markers, the sky)
};

} // namespace rt
