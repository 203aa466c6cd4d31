#include "platform/media/SoundFile.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/WholeFile.h"
#include "platform/media/WavHeader.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

namespace rt {
namespace {

// Only a regular file, at most WholeFile::kSoundLimit: a FIFO or a device never reaches the decoder.
std::vector<unsigned char> readAll(const std::string& path) {
    std::string bytes;
    try {
        bytes = WholeFile::read(path, WholeFile::kSoundLimit);
    } catch (const WholeFileError& e) {
        throw WavError(e.what());
    }
    return {bytes.begin(), bytes.end()};
}

bool isOgg(const unsigned char* bytes, size_t size) { return size >= 4 && std::memcmp(bytes, "OggS", 4) == 0; }

struct VorbisClose {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};
using Vorbis = std::unique_ptr<stb_vorbis, VorbisClose>;

Vorbis openVorbis(const unsigned char* bytes, size_t size, stb_vorbis_info& info) {
    int error = 0;
    Vorbis v(stb_vorbis_open_memory(bytes, int(size), &error, nullptr));
    if (!v) throw WavError("not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) + ")");
    info = stb_vorbis_get_info(v.get());
    if (info.channels < 1 || info.channels > 2) throw WavError(std::to_string(info.channels) + " channels (1 or 2 expected)");
    return v;
}

} // namespace

double SoundFile::seconds(const std::string& path) {
    std::vector<unsigned char> bytes = readAll(path);
    if (!isOgg(bytes.data(), bytes.size())) return WavHeader::parse(bytes.data(), bytes.size()).seconds();
    stb_vorbis_info info{};
    Vorbis v = openVorbis(bytes.data(), bytes.size(), info);
    unsigned samples = stb_vorbis_stream_length_in_samples(v.get());
    if (samples == 0) throw WavError("an Ogg Vorbis stream without samples");
    return double(samples) / info.sample_rate;
}

PcmSound SoundFile::decode(const unsigned char* bytes, size_t size) {
    if (!isOgg(bytes, size)) return WavDecoder::decode(bytes, size);
    stb_vorbis_info info{};
    Vorbis v = openVorbis(bytes, size, info);
    PcmSound s;
    s.sampleRate = int(info.sample_rate);
    s.channels = info.channels;
    // Up to the stream's end as the pages give it, so that a cut file keeps what it has.
    const size_t chunk = 4096 * size_t(info.channels);
    size_t frames = 0;
    for (;;) {
        s.samples.resize(frames * size_t(info.channels) + chunk);
        int got = stb_vorbis_get_samples_short_interleaved(v.get(), info.channels, s.samples.data() + frames * size_t(info.channels),
                                                           int(chunk));
        if (got <= 0) break;
        frames += size_t(got);
    }
    if (frames == 0) throw WavError("an Ogg Vorbis stream that decodes to nothing");
    s.samples.resize(frames * size_t(info.channels));
    return s;
}

PcmSound SoundFile::decode(const std::string& path) {
    std::vector<unsigned char> bytes = readAll(path);
    return decode(bytes.data(), bytes.size());
}

} // namespace rt
