#pragma once
// The game's sound through OpenAL (OpenAL Soft on the desktop, on Web Audio in a browser): a voice
// for every running AudioSource with a clip, dropped when its source stops running, and the
// engine note. Without a device the output stays silent and says so once.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/media/Fwd.h"
#include "platform/media/SoundLevels.h"
#include "platform/render/audio/AudioOutput.h"
#include "platform/vehicle/PlayerBus.h"

namespace rt {

class OpenAlOutput final : public AudioOutput {
public:
    // Opens the default device. When none opens the output is silent (active() false) and
    // `notice` holds one line saying so.
    static std::unique_ptr<AudioOutput> openDevice(const std::string& assetsDir, std::string& notice);
    // A device without a clock that mixes only when render() asks (OpenAL Soft's
    // ALC_SOFT_loopback), for tests; desktop builds only (OpenAlLoopback.cpp). When it cannot
    // open, the output is silent and `notice` says why.
    static std::unique_ptr<OpenAlOutput> openLoopback(const std::string& assetsDir, std::string& notice);
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    bool active() const override { return context_ != nullptr; }
    void setVolume(float v) override;
    void sync(Runtime& rt) override;

    // Loopback devices only: mixes `frames` stereo frames.
    std::vector<int16_t> render(int frames);

    struct VoiceInfo {
        bool exists = false;
        bool playing = false, paused = false, stopped = false;
        bool looping = false;
        float gain = 0, pitch = 1;
        Vec3 position; // relative to the listener, OpenAL axes (x right, y up, -z ahead)
        float offsetSeconds = 0;
    };
    VoiceInfo voiceOf(const AudioSource& s) const;
    VoiceInfo engineVoice() const;
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        std::weak_ptr<Liveness> life;
        unsigned source = 0;
        unsigned buffer = 0;
        unsigned lastPlayCount = 0;
        bool seen = false;
    };

    OpenAlOutput(std::string assetsDir, void* device, void* context, bool loopback);
    unsigned bufferFor(const std::string& file, bool mono, Runtime& rt, const std::string& clipName);
    void syncSource(AudioSource& a, Runtime& rt);
    void syncEngine(Runtime& rt);
    static VoiceInfo describe(unsigned source);

    std::string assetsDir_;
    void* device_ = nullptr;  // ALCdevice
    void* context_ = nullptr; // ALCcontext
    bool loopback_ = false;
    std::map<const AudioSource*, Voice> voices_;
    std::map<std::string, unsigned> buffers_; // by path, "#mono" for the spatial copy
    std::set<std::string> failed_;
    unsigned engineSource_ = 0, engineBuffer_ = 0;
    // Where the listener is this frame (the current camera).
    Vec3 listenerPos_;
    Quat listenerRot_;
    PlayerBus player_; // whose engine is heard
    SoundLevels levels_; // this frame's
};

} // namespace rt
