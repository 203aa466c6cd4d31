/*
 * Turns a WAV file held in memory into 16-bit samples. The header parser finds the layout and the
 * data, decode() refuses what sampleAt() cannot convert, and sounds of more than two channels end
 * in toMono(). The checks must come before the sample loop, which tests no bounds itself.
 */
#include "platform/media/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/WavHeader.h"

namespace rt {

namespace {

int16_t sampleAt(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        if (!std::isfinite(f)) f = 0;
        // Clamping first keeps the result within int16_t: 1.0 gives 32767, and so does 2.5.
        return int16_t(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    switch (bits) {
    // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0, 255 gives 32512.
    case 8: return int16_t((int(p[0]) - 128) * 256);
    case 16: return int16_t(uint16_t(p[0] | p[1] << 8));
    // The lowest byte, p[0], is dropped.
    case 24: return int16_t(uint16_t(p[1] | p[2] << 8));
    default: return int16_t(uint16_t(p[2] | p[3] << 8)); // 32
    }
}

} // namespace

PcmSound PcmSound::toMono() const {
    if (channels <= 1) return *this;
    PcmSound m;
    m.sampleRate = sampleRate;
    m.channels = 1;
    size_t n = frames();
    m.samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[i * size_t(channels) + size_t(c)];
        // Integer division rounds towards zero: a sum of -3 over 2 channels gives -1.
        m.samples[i] = int16_t(sum / channels);
    }
    return m;
}

PcmSound WavDecoder::decode(const unsigned char* bytes, size_t size) {
    WavHeader h = WavHeader::parse(bytes, size);
    int format = h.subFormat;
    bool isFloat = format == 3;
    if (format != 1 && format != 3) throw WavError("unsupported sample format " + std::to_string(format) + " (PCM or float only)");
    if (isFloat && h.bitsPerSample != 32) throw WavError("float samples of " + std::to_string(h.bitsPerSample) + " bits (32 only)");
    if (!isFloat && h.bitsPerSample != 8 && h.bitsPerSample != 16 && h.bitsPerSample != 24 && h.bitsPerSample != 32)
        throw WavError(std::to_string(h.bitsPerSample) + "-bit samples are not supported (8, 16, 24 or 32)");
    if (h.dataOffset + h.dataBytes > size) throw WavError("the data chunk runs past the end of the file (truncated?)");

    PcmSound s;
    s.sampleRate = h.sampleRate;
    s.channels = h.channels;
    // A partial frame at the end is dropped: 10 bytes at 4 per frame give 2 frames.
    size_t frames = size_t(h.frames());
    int bytesPer = h.bitsPerSample / 8;
    s.samples.resize(frames * size_t(h.channels));
    const unsigned char* data = bytes + h.dataOffset;
    // parse() has matched blockAlign to channels and sample size, so these steps stay inside
    // dataBytes.
    for (size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = sampleAt(data + i * size_t(bytesPer), h.bitsPerSample, isFloat);
    if (s.channels > 2) s = s.toMono();
    return s;
}

} // namespace rt
