#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/core/MathConstants.h"
#include "platform/core/Runtime.h"
#include "platform/core/Tags.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/render/audio/OpenAlOutput.h"
#include "platform/render/audio/EngineSound.h"
#include "platform/vehicle/BusRig.h"

using namespace rt;

TEST(EngineSoundTest, TheLoopHasNoSeam) {
    std::vector<int16_t> s = EngineSound::synthesize();
    ASSERT_EQ(s.size(), size_t(EngineSound::kSampleRate));
    // Playing on from the last sample into the first must be no bigger a jump than the sound
    // makes anyway between neighbours; a seam is heard as a click on every loop.
    int largest = 0;
    for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largest);
    // And the loop is not silence.
    EXPECT_GT(*std::max_element(s.begin(), s.end()), 8000);
}

TEST(EngineSoundTest, PitchFollowsRpmWithinBoundsAndLoudnessTheEngine) {
    EXPECT_FLOAT_EQ(EngineSound::pitchFor(EngineSound::kLoopRpm), 1);
    EXPECT_LT(EngineSound::pitchFor(800), EngineSound::pitchFor(2500));
    EXPECT_FLOAT_EQ(EngineSound::pitchFor(0), EngineSound::kMinPitch);
    EXPECT_FLOAT_EQ(EngineSound::pitchFor(1e6f), EngineSound::kMaxPitch);
    EXPECT_FLOAT_EQ(EngineSound::pitchFor(NAN), 1);

    EXPECT_EQ(EngineSound::gainFor(false, false, 1), 0);
    EXPECT_GT(EngineSound::gainFor(false, true, 0), 0);
    EXPECT_GT(EngineSound::gainFor(true, false, 1), EngineSound::gainFor(true, false, 0));
}

namespace {

// A mono 16-bit WAV of a steady tone.
void writeTone(const std::string& path, double seconds, int rate = 22050) {
    auto n = uint32_t(seconds * rate);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + n * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    u32(uint32_t(rate * 2));
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(n * 2);
    for (uint32_t i = 0; i < n; ++i) u16(uint16_t(int16_t(12000 * std::sin(2 * kPiD * 440 * i / rate))));
}

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("assets/audio"));
        writeTone(dir.file("assets/audio/tone.wav"), 3.0);
        std::string notice;
        out = OpenAlOutput::openLoopback(dir.file("assets"), notice);
        if (!out->active()) GTEST_SKIP() << notice;

        auto scene = std::make_unique<Scene>("Sound");
        clip = &scene->addAsset(std::make_unique<AudioClip>("Tone", 3.0, "audio/tone.wav"));
        missing = &scene->addAsset(std::make_unique<AudioClip>("Gone", 1.0, "audio/gone.wav"));
        scene->createRoot("Camera").addComponent<Camera>(); // at the origin looking along +Z
        SceneObject& o = scene->createRoot("Speaker");
        source = &o.addComponent<AudioSource>();
        source->setClip(clip);
        rt.installScene(std::move(scene));
    }

    void frame() {
        rt.frame(1.0 / 60);
        out->sync(rt);
    }

    // Mean absolute level of the left and right channels over some mixed audio.
    std::pair<double, double> levels(int frames) {
        std::vector<int16_t> pcm = out->render(frames);
        double l = 0, r = 0;
        for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
            l += std::abs(pcm[i]);
            r += std::abs(pcm[i + 1]);
        }
        return {l / frames, r / frames};
    }

    TempDir dir;
    Runtime rt;
    std::unique_ptr<OpenAlOutput> out;
    AudioClip* clip = nullptr;
    AudioClip* missing = nullptr;
    AudioSource* source = nullptr;
};

} // namespace

TEST_F(AudioOutputTest, VoicesFollowPlayPauseStopAndRestarts) {
    frame();
    EXPECT_FALSE(out->voiceOf(*source).playing);

    source->play();
    frame();
    EXPECT_TRUE(out->voiceOf(*source).playing);
    out->render(22050); // half a second mixed
    EXPECT_NEAR(out->voiceOf(*source).offsetSeconds, 0.5, 0.05);

    source->pause();
    frame();
    EXPECT_TRUE(out->voiceOf(*source).paused);
    source->unPause();
    frame();
    EXPECT_TRUE(out->voiceOf(*source).playing);
    EXPECT_NEAR(out->voiceOf(*source).offsetSeconds, 0.5, 0.05); // went on where it was

    // play() while playing starts over; only the play count tells.
    source->play();
    frame();
    EXPECT_TRUE(out->voiceOf(*source).playing);
    EXPECT_LT(out->voiceOf(*source).offsetSeconds, 0.1);

    source->stop();
    frame();
    EXPECT_TRUE(out->voiceOf(*source).stopped);

    source->loop = true;
    source->play();
    frame();
    EXPECT_TRUE(out->voiceOf(*source).looping);

    // A source that stops running loses its voice.
    source->object().setActive(false);
    frame();
    EXPECT_FALSE(out->voiceOf(*source).exists);
    EXPECT_EQ(out->voiceCount(), 0u);
}

// A source that follows the time scale is mixed at its pitch: slow motion sounds slow.
TEST_F(AudioOutputTest, SlowMotionLowersThePitchOfSourcesThatFollowTheTimeScale) {
    source->play();
    frame();
    EXPECT_FLOAT_EQ(out->voiceOf(*source).pitch, 1);
    rt.setTimeScale(0.2);
    frame();
    EXPECT_FLOAT_EQ(out->voiceOf(*source).pitch, 1) << "not following: normal pitch";
    source->followsTimeScale = true;
    frame();
    EXPECT_FLOAT_EQ(out->voiceOf(*source).pitch, AudioSource::kMinPitch);
    rt.setTimeScale(1);
    frame();
    EXPECT_FLOAT_EQ(out->voiceOf(*source).pitch, 1);
}

// The game's +X is the right of the screen; a sound there must come from the right speaker,
// and one straight ahead from both alike.
TEST_F(AudioOutputTest, SpatialSourcesAreHeardWhereTheyAreSeen) {
    source->spatial = true;
    source->loop = true;
    source->transform().setPosition({8, 0, 2});
    source->play();
    frame();
    EXPECT_GT(out->voiceOf(*source).position.x, 0);
    auto [left, right] = levels(4410);
    EXPECT_GT(right, left * 1.5) << left << " " << right;

    source->transform().setPosition({0, 0, 10});
    frame();
    EXPECT_LT(out->voiceOf(*source).position.z, 0); // ahead is -Z for the listener
    out->render(4410); // the mixer glides from the old place to the new one
    auto [l2, r2] = levels(4410);
    EXPECT_NEAR(l2, r2, 0.1 * (l2 + r2));

    // A flat source (voice, music) plays from no place at all.
    source->spatial = false;
    frame();
    EXPECT_EQ(out->voiceOf(*source).position.x, 0);
}

TEST_F(AudioOutputTest, AClipThatCannotBeReadStaysSilentAndIsReportedOnce) {
    std::vector<std::string> warnings;
    rt.trace().setListener([&](const std::string& text) {
        nlohmann::json e = nlohmann::json::parse(text);
        if (e.value("event", "") == "log" && e.value("level", "") == "warning") warnings.push_back(e.value("text", ""));
    });
    source->setClip(missing);
    source->play();
    frame();
    frame();
    source->play();
    frame();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Gone"), std::string::npos);
    EXPECT_NE(warnings[0].find("gone.wav"), std::string::npos);
    EXPECT_FALSE(out->voiceOf(*source).playing);
}

// The engine note belongs to the player's bus: it sounds while that engine runs, at the pitch of
// its rpm, and another bus running beside it is not heard.
TEST_F(AudioOutputTest, TheEngineNoteFollowsThePlayersBusOnly) {
    bustest::addRoad(rt);
    VehicleController& bus = bustest::addBus(rt, {0, 1.1f, 20});
    bus.object().setTag("Other");
    bustest::startAndWait(rt, bus);
    ASSERT_TRUE(bus.engineRunning());
    out->sync(rt);
    EXPECT_FALSE(out->engineVoice().playing);

    bus.object().setTag(kPlayerTag);
    frame();
    OpenAlOutput::VoiceInfo engine = out->engineVoice();
    EXPECT_TRUE(engine.playing);
    EXPECT_FLOAT_EQ(engine.pitch, EngineSound::pitchFor(bus.rpm()));
    EXPECT_LT(engine.position.z, 0); // ahead of the camera

    bus.stopEngine();
    frame();
    EXPECT_FALSE(out->engineVoice().playing);
}
