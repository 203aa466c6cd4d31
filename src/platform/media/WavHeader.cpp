/*
 * Finds the sample layout and the place of the samples in a WAV file. parse() walks the chunks in
 * memory, skips those it does not know and stops at the data chunk, then checks the fields against
 * each other. read() hands parse() just the start of a file and compares the result with the
 * file's real size.
 */
#include "platform/media/WavHeader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace rt {

namespace {

uint32_t le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Headers of real files are well under this; the data chunk itself is never read.
constexpr size_t kHeaderReadLimit = 64 * 1024;

} // namespace

WavHeader WavHeader::parse(const unsigned char* b, size_t size) {
    if (size < 12 || std::string(reinterpret_cast<const char*>(b), 4) != "RIFF" ||
        std::string(reinterpret_cast<const char*>(b) + 8, 4) != "WAVE")
        throw WavError("not a RIFF/WAVE file");
    WavHeader h;
    bool haveFmt = false, haveData = false;
    size_t pos = 12;
    while (pos + 8 <= size && !haveData) {
        std::string id(reinterpret_cast<const char*>(b) + pos, 4);
        uint64_t len = le32(b + pos + 4);
        size_t body = pos + 8;
        if (id == "fmt ") {
            // Both tests are needed: the chunk must declare the 16 bytes read below, and the
            // buffer must hold them.
            if (len < 16 || body + 16 > size) throw WavError("the fmt chunk is too short");
            h.format = le16(b + body);
            h.channels = le16(b + body + 2);
            h.sampleRate = int(le32(b + body + 4));
            h.blockAlign = le16(b + body + 12);
            h.bitsPerSample = le16(b + body + 14);
            h.subFormat = h.format;
            // The extensible format's sub-format GUID starts with the code of the plain format.
            if (h.format == 0xFFFE) {
                // The sub-format code sits at bytes 24 and 25, hence 26.
                if (len < 26 || body + 26 > size) throw WavError("the extensible fmt chunk is too short");
                h.subFormat = le16(b + body + 24);
            }
            haveFmt = true;
        } else if (id == "data") {
            // The walk ends at the data chunk, so a fmt chunk after it would not be seen.
            if (!haveFmt) throw WavError("the data chunk comes before the fmt chunk");
            h.dataOffset = body;
            // The length is kept as declared, even past `size`, because read() passes only the
            // head of a file; decode() and read() check it against the full size.
            h.dataBytes = len;
            haveData = true;
        }
        // A chunk of 5 bytes moves the walk on by 6.
        pos = body + len + (len & 1); // chunks are padded to an even size
    }
    if (!haveFmt) throw WavError("no fmt chunk");
    if (!haveData) throw WavError("no data chunk");
    if (h.format != 1 && h.format != 3 && h.format != 0xFFFE)
        throw WavError("unsupported sample format " + std::to_string(h.format) + " (PCM or float only)");
    // A rate too big for int has turned negative above and is refused here too.
    if (h.channels <= 0 || h.sampleRate <= 0 || h.bitsPerSample <= 0)
        throw WavError("the fmt chunk has no channels, sample rate or sample size");
    // Sample sizes round up to whole bytes: 12 bits in 2 channels need blocks of 4. frames() and
    // the decoder's stepping rely on this match.
    if (h.blockAlign != h.channels * ((h.bitsPerSample + 7) / 8))
        throw WavError("the fmt chunk's block size does not match its channels and sample size");
    return h;
}

WavHeader WavHeader::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw WavError(std::string("cannot open the file (") + std::strerror(errno) + ")");
    in.seekg(0, std::ios::end);
    std::streamoff fileSize = in.tellg();
    // tellg() gives -1 when the seek or the open stream failed.
    if (fileSize < 0) throw WavError("cannot read the file");
    in.seekg(0);
    std::vector<unsigned char> head(size_t(std::min<std::streamoff>(fileSize, kHeaderReadLimit)));
    if (!in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size())))
        throw WavError("cannot read the file");
    WavHeader h = parse(head.data(), head.size());
    // Compared with the file's size, not head.size(), since the samples normally reach beyond the
    // part read.
    if (h.dataOffset + h.dataBytes > uint64_t(fileSize))
        throw WavError("the data chunk runs past the end of the file (truncated?)");
    return h;
}

} // namespace rt
