#include "platform/media/SoundFile.h"

#include <cstdint>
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

// ---- the length from the Ogg pages ----------------------------------------------------------
// stb_vorbis gives a stream's length only once it has opened the stream, and opening sets up
// every codebook of the setup header: most of a scene load's time went there, for a number that
// sits in the last page. For a file of whole, sound pages from its first byte to its last, that
// number is read here directly. Anything else -- a page whose checksum fails, bytes after the
// last page, a second stream, an identification header stb_vorbis would refuse -- goes to
// stb_vorbis as before, so its answer and its messages stay what they were.

// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, most significant bit first, no
// inversion, over the page with its checksum field zeroed. Four bytes at a time: entries[k][b]
// is the checksum of byte b followed by k zero bytes.
struct OggCrcTable {
    uint32_t entries[4][256];
    constexpr OggCrcTable() : entries() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            entries[0][i] = r;
        }
        for (int k = 1; k < 4; ++k)
            for (uint32_t i = 0; i < 256; ++i)
                entries[k][i] = (entries[k - 1][i] << 8) ^ entries[0][entries[k - 1][i] >> 24];
    }
    uint32_t byte(uint32_t crc, unsigned char b) const { return (crc << 8) ^ entries[0][((crc >> 24) ^ b) & 0xff]; }
    uint32_t run(uint32_t crc, const unsigned char* p, size_t n) const {
        for (; n >= 4; p += 4, n -= 4) {
            uint32_t x = crc ^ (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
            crc = entries[3][x >> 24] ^ entries[2][(x >> 16) & 0xff] ^ entries[1][(x >> 8) & 0xff] ^ entries[0][x & 0xff];
        }
        for (; n > 0; ++p, --n) crc = byte(crc, *p);
        return crc;
    }
};
constexpr OggCrcTable kOggCrc;

uint32_t le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The stream's sample count and rate, or false when the file is not one that this reading can
// vouch for (stb_vorbis then reads it).
bool lengthFromPages(const unsigned char* bytes, size_t size, uint32_t& samples, uint32_t& rate) {
    constexpr size_t kHeader = 27;
    size_t at = 0;
    uint32_t serial = 0;
    uint64_t granule = 0;
    bool ended = false;
    for (int page = 0; at < size; ++page) {
        if (ended || size - at < kHeader || std::memcmp(bytes + at, "OggS", 4) != 0 || bytes[at + 4] != 0) return false;
        const unsigned char* h = bytes + at;
        const unsigned flags = h[5];
        const size_t segments = h[26];
        if (size - at - kHeader < segments) return false;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += h[kHeader + i];
        const size_t length = kHeader + segments + body;
        if (size - at < length) return false;
        const unsigned char zeros[4] = {0, 0, 0, 0};
        uint32_t crc = kOggCrc.run(0, h, 22);
        crc = kOggCrc.run(crc, zeros, 4);
        crc = kOggCrc.run(crc, h + 26, length - 26);
        if (crc != le32(h + 22)) return false;
        if (page == 0) {
            // Only the identification header: 30 bytes, first of its stream.
            const unsigned char* id = h + kHeader + segments;
            if (!(flags & 0x02) || segments != 1 || body != 30 || std::memcmp(id, "\x01vorbis", 7) != 0 ||
                le32(id + 7) != 0 || id[11] < 1 || id[11] > 2 || le32(id + 12) == 0 || !(id[29] & 1))
                return false;
            const unsigned small = id[28] & 0x0f, large = id[28] >> 4;
            if (small < 6 || small > 13 || large < 6 || large > 13 || small > large) return false;
            serial = le32(h + 14);
            rate = le32(id + 12);
        } else if ((flags & 0x02) || le32(h + 14) != serial) {
            return false;
        }
        granule = uint64_t(le32(h + 6)) | uint64_t(le32(h + 10)) << 32;
        ended = flags & 0x04;
        at += length;
    }
    // stb_vorbis's length is the last page's position; a full 32 bits or more it saturates.
    if (!ended || granule == 0 || granule >= 0xfffffffeu) return false;
    samples = uint32_t(granule);
    return true;
}

} // namespace

double SoundFile::seconds(const std::string& path) {
    std::vector<unsigned char> bytes = readAll(path);
    if (!isOgg(bytes.data(), bytes.size())) return WavHeader::parse(bytes.data(), bytes.size()).seconds();
    uint32_t pageSamples = 0, pageRate = 0;
    if (lengthFromPages(bytes.data(), bytes.size(), pageSamples, pageRate)) return double(pageSamples) / pageRate;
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
