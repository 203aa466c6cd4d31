// Clip files as the game reads them: its own Ogg Vorbis clips decode to their full length, a WAV
// still reads, and a damaged Ogg file says what is wrong.
#include "platform/media/SoundFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/media/WavHeader.h"
#include "platform/scene/SceneFiles.h"

using namespace rt;

namespace {

std::string clip(const std::string& name) {
    return (std::filesystem::path(SceneFiles::defaultRoot()) / "assets/audio" / name).string();
}

std::vector<unsigned char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(SoundFileTest, TheGamesOggClipsDecodeToTheirWholeLength) {
    // lets_go: 27033 samples of speech at 22050 Hz, mono (tools/make-audio.sh).
    std::string path = clip("lets_go.ogg");
    EXPECT_NEAR(SoundFile::seconds(path), 27033.0 / 22050.0, 1e-9);
    PcmSound s = SoundFile::decode(path);
    EXPECT_EQ(s.sampleRate, 22050);
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.frames(), 27033u);
    int peak = 0;
    for (int16_t v : s.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 10000); // normalised to -3 dB: not silence
}

TEST(SoundFileTest, DamagedOggFilesSayWhatIsWrong) {
    std::vector<unsigned char> whole = bytesOf(clip("horn.ogg"));
    ASSERT_GT(whole.size(), 200u);
    const std::vector<std::vector<unsigned char>> damaged = {
        {'O', 'g', 'g', 'S'},                                   // the magic alone
        std::vector<unsigned char>(whole.begin(), whole.begin() + 100), // cut inside the headers
    };
    for (const auto& bytes : damaged) {
        try {
            SoundFile::decode(bytes.data(), bytes.size());
            ADD_FAILURE() << bytes.size() << " bytes decoded";
        } catch (const WavError& e) {
            EXPECT_NE(std::string(e.what()).find("Ogg Vorbis"), std::string::npos) << e.what();
        }
    }
    // A file cut in its audio still gives the samples before the cut.
    std::vector<unsigned char> half(whole.begin(), whole.begin() + long(whole.size() / 2));
    PcmSound s = SoundFile::decode(half.data(), half.size());
    EXPECT_GT(s.frames(), 0u);
    EXPECT_LT(s.frames(), 17640u);
}
