/*
 * Builds WAV files in memory and checks what the decoder makes of them. wav() puts a header around
 * raw sample bytes, and the parameterised test decodes one such file per sample format and
 * compares rate, channels and samples. The last test feeds cut or unsupported files to the same
 * decoder and looks for a telling phrase in the error text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/media/WavDecoder.h"
#include "platform/media/WavHeader.h"

using namespace rt;

namespace {

// Low byte first, as RIFF files store numbers; put32 relies on this for both of its halves.
void put16(std::vector<uint8_t>& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A RIFF/WAVE file around raw sample bytes; extensible files carry the real format in a GUID.
std::vector<uint8_t> wav(int format, int channels, int bits, const std::vector<uint8_t>& data, bool extensible = false) {
    std::vector<uint8_t> fmt;
    put16(fmt, extensible ? 0xFFFE : unsigned(format));
    put16(fmt, unsigned(channels));
    put32(fmt, 8000);
    // Sample sizes are rounded up to whole bytes: 12 bits take 2 bytes, and two channels of 16
    // bits give a block of 4.
    int block = channels * ((bits + 7) / 8);
    put32(fmt, uint32_t(8000 * block));
    put16(fmt, unsigned(block));
    put16(fmt, unsigned(bits));
    if (extensible) {
        // Size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16 of
        // GUID, whose first two bytes hold the format.
        put16(fmt, 22);
        put16(fmt, unsigned(bits));
        put32(fmt, 0);
        put16(fmt, unsigned(format));
        for (int i = 0; i < 14; ++i) fmt.push_back(0);
    }
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // Counts everything after this field: 4 bytes for WAVE, then each chunk with its 8-byte
    // header. A 16-byte fmt and 8 bytes of data give 44.
    put32(out, uint32_t(4 + 8 + fmt.size() + 8 + data.size()));
    for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
    put32(out, uint32_t(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    for (char c : std::string("data")) out.push_back(uint8_t(c));
    put32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Copies the bytes in the machine's own order, so the file comes out right on a little-endian
// machine.
std::vector<uint8_t> floats(std::vector<float> v) {
    std::vector<uint8_t> b(v.size() * 4);
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

struct FormatCase {
    const char* name;
    std::vector<uint8_t> file;
    int channels;
    std::vector<int16_t> samples;
};

class WavFormatTest : public ::testing::TestWithParam<FormatCase> {};

} // namespace

TEST_P(WavFormatTest, DecodesToSixteenBitSamples) {
    const FormatCase& c = GetParam();
    PcmSound s = WavDecoder::decode(c.file.data(), c.file.size());
    EXPECT_EQ(s.sampleRate, 8000);
    EXPECT_EQ(s.channels, c.channels);
    EXPECT_EQ(s.samples, c.samples);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WavFormatTest,
    ::testing::Values(
        FormatCase{"pcm8", wav(1, 1, 8, {0, 128, 255}), 1, {-32768, 0, 32512}},
        FormatCase{"pcm16_stereo", wav(1, 2, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}), 2, {1, -1, -32768, 32767}},
        FormatCase{"pcm24", wav(1, 1, 24, {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF}), 1, {0x1234, -1}},
        FormatCase{"pcm32", wav(1, 1, 32, {0, 0, 0x34, 0x12}), 1, {0x1234}},
        FormatCase{"float", wav(3, 1, 32, floats({0.5f, -1.0f, 2.0f})), 1, {16384, -32767, 32767}},
        FormatCase{"extensible_float", wav(3, 1, 32, floats({0.25f}), true), 1, {8192}},
        FormatCase{"four_channels_mix_to_mono", wav(1, 4, 16, {0x10, 0, 0x20, 0, 0x30, 0, 0x40, 0}), 1, {0x28}}),
    [](const ::testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

TEST(WavDecoderTest, StereoMixesToMonoForSpatialSounds) {
    PcmSound s;
    s.sampleRate = 8000;
    s.channels = 2;
    // Two frames of left and right: 100 and 300 average to 200, -200 and -400 to -300.
    s.samples = {100, 300, -200, -400};
    PcmSound m = s.toMono();
    EXPECT_EQ(m.channels, 1);
    EXPECT_EQ(m.samples, (std::vector<int16_t>{200, -300}));
}

TEST(WavDecoderTest, BrokenFilesSayWhatIsWrong) {
    auto message = [](std::vector<uint8_t> f) {
        try {
            WavDecoder::decode(f.data(), f.size());
        } catch (const WavError& e) {
            return std::string(e.what());
        }
        // Contains none of the phrases looked for below, so a file that decodes after all fails
        // its check.
        return std::string("no error");
    };
    std::vector<uint8_t> truncated = wav(1, 1, 16, {1, 0, 2, 0});
    // The data chunk still announces 4 bytes, but only 2 are left.
    truncated.resize(truncated.size() - 2);
    EXPECT_NE(message(truncated).find("truncated"), std::string::npos);
    EXPECT_NE(message(wav(1, 1, 12, {1, 0, 2, 0})).find("12-bit"), std::string::npos);
    EXPECT_NE(message(wav(3, 1, 16, {1, 0})).find("float samples of 16 bits"), std::string::npos);
    EXPECT_NE(message({'R', 'I', 'F', 'F'}).find("not a RIFF/WAVE"), std::string::npos);
    EXPECT_NE(message(wav(2, 1, 16, {1, 0})).find("format 2"), std::string::npos);
}
