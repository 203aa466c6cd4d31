#pragma once
#include <string>

#include "platform/core/Object.h"

namespace rt {

// Something a scene names by its asset name rather than by object path: an audio clip, a
// material, a picture. Each subclass has `static constexpr const char* kAssetKind`.
class Asset : public Object {
public:
    explicit Asset(std::string name, const char* kind) : name_(std::move(name)), kind_(kind) {
        describeAs(kind, name_);
    }
    const std::string& name() const { return name_; }
    const char* assetKind() const { return kind_; }

private:
    std::string name_;
    const char* kind_;
};

} // namespace rt
