#pragma once
#include <string>

#include "platform/media/WavDecoder.h"

namespace rt {

// A clip's file, Ogg Vorbis (the game's own clips) or WAV, told apart by its first bytes. Both
// functions throw WavError (platform/media/WavHeader.h) saying what is wrong; the caller names
// the file.
struct SoundFile {
    // The clip's length, from the WAV header or the Ogg stream's last sample position, so
    // scenes know it headless without decoding.
    static double seconds(const std::string& path);
    // The samples as 16-bit integers.
    static PcmSound decode(const std::string& path);
    static PcmSound decode(const unsigned char* bytes, size_t size);
};

} // namespace rt
