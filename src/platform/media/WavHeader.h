#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rt {

// What a scene needs to know of a WAV file before anything plays it: the sample layout and
// where the samples are, hence the clip's length. Only the RIFF/WAVE container is read, so
// this works headless without any sound library. The one walk over a file's chunks: the
// decoder reads the samples from what it finds.
struct WavHeader {
    int format = 0;        // 1 integer PCM, 3 float, 0xFFFE extensible
    int subFormat = 0;     // for the extensible format its sub-format (1 or 3), else `format`
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;    // bytes per frame (all channels)
    uint64_t dataOffset = 0;
    uint64_t dataBytes = 0;

    uint64_t frames() const { return blockAlign > 0 ? dataBytes / uint64_t(blockAlign) : 0; }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0; }

    // Throws WavError saying what is wrong (the caller names the file).
    static WavHeader parse(const unsigned char* bytes, size_t size);
    // Reads the file's header; throws WavError, also when the file cannot be read.
    static WavHeader read(const std::string& path);
};

class WavError : public std::runtime_error {
public:
    explicit WavError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace rt
