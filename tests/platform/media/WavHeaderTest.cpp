/*
 * Checks rt::WavHeader first on WAV bytes made in memory, then on files in a temporary folder.
 * Broken inputs are mostly cut or patched from one good file, and the table of cases looks for
 * part of the error message, so a rejection for the wrong reason fails as well.
 */
#include "platform/media/WavHeader.h"

#include <gtest/gtest.h>

#include "platform/scene/SceneTestFiles.h"

namespace {

using scenetest::makeWav;

rt::WavHeader parse(const std::string& bytes) {
    return rt::WavHeader::parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Returns an empty string when the bytes are accepted; no expected message can be found in that,
// so the case fails too.
std::string errorOf(const std::string& bytes) {
    try {
        parse(bytes);
    } catch (const rt::WavError& e) {
        return e.what();
    }
    return "";
}

TEST(WavHeaderTest, LengthComesFromTheDataChunk) {
    rt::WavHeader h = parse(makeWav(44100, 2, 16, 22050));
    EXPECT_EQ(h.channels, 2);
    EXPECT_EQ(h.sampleRate, 44100);
    EXPECT_EQ(h.frames(), 22050u);
    EXPECT_DOUBLE_EQ(h.seconds(), 0.5);
    EXPECT_EQ(h.dataOffset, 44u);
    // An odd-sized chunk before the data is padded to an even size.
    rt::WavHeader padded = parse(makeWav(8000, 1, 8, 4000, 1, "LIST", "abc"));
    EXPECT_DOUBLE_EQ(padded.seconds(), 0.5);
    // The extra chunk takes 8 bytes of id and size, 3 of text and 1 of padding.
    EXPECT_EQ(padded.dataOffset, 44u + 12u);
}

TEST(WavHeaderTest, MalformedHeadersAreRejected) {
    std::string good = makeWav(8000, 1, 16, 10);
    std::string noData = good.substr(0, 36); // RIFF, WAVE and fmt only
    // Bytes 12 to 35 are the fmt chunk and the data chunk starts at 36, so this swaps the two.
    std::string dataFirst = good.substr(0, 12) + good.substr(36) + good.substr(12, 24);
    std::string zeroRate = good;
    // 8000 is 0x1F40, so clearing the two low bytes makes the whole rate 0.
    zeroRate[24] = zeroRate[25] = 0;
    std::string badBlock = good;
    // One 16-bit channel needs a block of 2 bytes, not 3.
    badBlock[32] = 3;
    const std::pair<std::string, const char*> cases[] = {
        {"", "not a RIFF/WAVE file"},
        {"RIFF0000AVI LIST", "not a RIFF/WAVE file"},
        {good.substr(0, 12), "no fmt chunk"},
        {good.substr(0, 12) + "fmt " + std::string("\x08\0\0\0", 4) + "12345678", "fmt chunk is too short"},
        {noData, "no data chunk"},
        {dataFirst, "data chunk comes before the fmt chunk"},
        {makeWav(8000, 1, 4, 10, 2), "unsupported sample format 2"},
        {makeWav(8000, 1, 16, 10, 0xFFFE), "extensible fmt chunk is too short"}, // no sub-format
        {zeroRate, "no channels, sample rate or sample size"},
        {badBlock, "block size does not match"},
    };
    for (auto& [bytes, message] : cases) {
        std::string got = errorOf(bytes);
        EXPECT_NE(got.find(message), std::string::npos) << "expected '" << message << "', got '" << got << "'";
    }
}

class WavFileTest : public scenetest::TempRoot {};

TEST_F(WavFileTest, TruncatedAndMissingFilesAreRejected) {
    std::string wav = makeWav(8000, 1, 16, 100);
    write("ok.wav", wav);
    // The header still promises 200 bytes of samples, but only 190 are left.
    write("cut.wav", wav.substr(0, wav.size() - 10));
    EXPECT_EQ(rt::WavHeader::read((root_ / "ok.wav").string()).frames(), 100u);
    EXPECT_THROW(
        {
            try {
                rt::WavHeader::read((root_ / "cut.wav").string());
            } catch (const rt::WavError& e) {
                EXPECT_NE(std::string(e.what()).find("runs past the end of the file"), std::string::npos);
                throw;
            }
        },
        rt::WavError);
    EXPECT_THROW(rt::WavHeader::read((root_ / "none.wav").string()), rt::WavError);
}

} // namespace
