#pragma once
#include <string>

#include "platform/core/Asset.h"

namespace rt {

// An image file from assets/pictures, shown by UI images.
class Picture : public Asset {
public:
    static constexpr const char* kAssetKind = "picture";
    Picture(std::string name, std::string file) : Asset(std::move(name), kAssetKind), file_(std::move(file)) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

} // namespace rt
