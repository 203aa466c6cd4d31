#pragma once
#include <string>

#include "platform/core/Asset.h"

namespace rt {

// A sound file from assets/audio, known by name, with its length in seconds.
class AudioClip : public Asset {
public:
    static constexpr const char* kAssetKind = "clip";
    AudioClip(std::string name, double lengthSeconds, std::string file = {})
        : Asset(std::move(name), kAssetKind), length_(lengthSeconds), file_(std::move(file)) {}
    double length() const { return length_; }
    const std::string& file() const { return file_; }

private:
    double length_;
    std::string file_;
};

} // namespace rt
