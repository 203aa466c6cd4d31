// Clip files as the game reads them: its own Ogg Vorbis clips decode to their full length, a WAV
// still reads, and a damaged Ogg file says what is wrong.
#include "platform/media/SoundFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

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

std::string written(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::string path = (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name)).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return path;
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

// A clip's length is read from its last page without setting up the decoder; it is the length
// the decoder gives, for every clip of the game.
TEST(SoundFileTest, EveryClipsLengthIsTheLengthItDecodesTo) {
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(clip(""))) {
        if (entry.path().extension() != ".ogg") continue;
        SCOPED_TRACE(entry.path().filename().string());
        PcmSound s = SoundFile::decode(entry.path().string());
        EXPECT_EQ(SoundFile::seconds(entry.path().string()), double(s.frames()) / s.sampleRate);
        ++clips;
    }
    EXPECT_GT(clips, 10);
}

// Files that are not whole, clean streams are read by the decoder's own search for the last
// page, as before: bytes after the stream change nothing, a damaged or missing last page gives
// the length up to the page before it, and headers alone are an error.
TEST(SoundFileTest, TheLengthOfAFileThatIsNotAWholeStream) {
    // lets_go: two pages of sound, the first ending at sample 19840, the last at 27033.
    std::vector<unsigned char> whole = bytesOf(clip("lets_go.ogg"));
    const double full = 27033.0 / 22050.0, firstPage = 19840.0 / 22050.0;
    ASSERT_EQ(SoundFile::seconds(clip("lets_go.ogg")), full);

    std::vector<unsigned char> trailing = whole;
    for (char c : std::string("not a page")) trailing.push_back(static_cast<unsigned char>(c));
    std::vector<unsigned char> badLastPage = whole;
    badLastPage[badLastPage.size() - 1] ^= 0x55; // its checksum no longer holds
    std::vector<unsigned char> cut(whole.begin(), whole.end() - 100);
    const struct {
        const char* name;
        const std::vector<unsigned char>& bytes;
        double seconds;
    } cases[] = {{"trailing.ogg", trailing, full}, {"bad-last-page.ogg", badLastPage, firstPage}, {"cut.ogg", cut, firstPage}};
    for (const auto& c : cases) {
        std::string path = written(c.name, c.bytes);
        EXPECT_EQ(SoundFile::seconds(path), c.seconds) << c.name;
        std::filesystem::remove(path);
    }

    std::string headers = written("headers.ogg", std::vector<unsigned char>(whole.begin(), whole.begin() + 3500));
    EXPECT_THROW(SoundFile::seconds(headers), WavError);
    std::filesystem::remove(headers);
}
