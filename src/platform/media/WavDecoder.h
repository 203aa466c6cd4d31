#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// Samples of a WAV file as 16-bit signed integers, interleaved.
struct PcmSound {
    int sampleRate = 0;
    int channels = 0; // 1 or 2
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    // The channels averaged (OpenAL places only mono sounds in space).
    PcmSound toMono() const;
};

// Decodes integer PCM of 8, 16, 24 or 32 bits and 32-bit float, plain or extensible. More than
// two channels are mixed down to mono.
class WavDecoder {
public:
    // Throws WavError (platform/media/WavHeader.h) saying what is wrong.
    static PcmSound decode(const unsigned char* bytes, size_t size);
};

} // namespace rt
