// OpenAL Soft's loopback device (ALC_SOFT_loopback): a device without a clock that mixes only
// when asked, so tests hear exactly the frames they render. Desktop builds only: OpenAL on Web
// Audio has no extensions at all.
#include "platform/render/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

namespace rt {

namespace {

constexpr int kLoopbackRate = 44100;

// Opens the device with a current stereo 16-bit context. False with `notice` saying why when
// there is none; nothing is left open then.
bool openLoopbackDevice(ALCdevice*& device, ALCcontext*& context, std::string& notice) {
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* d = openLoop ? openLoop(nullptr) : nullptr;
    if (!d) {
        notice = "no sound: this OpenAL has no loopback device";
        return false;
    }
    ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                      ALC_FREQUENCY, kLoopbackRate, 0};
    ALCcontext* c = alcCreateContext(d, attrs);
    if (!c || !alcMakeContextCurrent(c)) {
        ALCenum e = alcGetError(d);
        notice = "no sound: the loopback device gives no context (" +
                 (e == ALC_NO_ERROR ? std::string("no error reported") : "error " + std::to_string(e)) + ")";
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        return false;
    }
    device = d;
    context = c;
    return true;
}

} // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::openLoopback(const std::string& assetsDir, std::string& notice) {
    notice.clear();
    ALCdevice* d = nullptr;
    ALCcontext* c = nullptr;
    bool open = openLoopbackDevice(d, c, notice);
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(assetsDir, open ? d : nullptr, open ? c : nullptr, true));
}

std::vector<int16_t> OpenAlOutput::render(int frames) {
    std::vector<int16_t> out(size_t(std::max(frames, 0)) * 2);
    if (!context_ || !loopback_ || frames <= 0) return out;
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(static_cast<ALCdevice*>(device_), "alcRenderSamplesSOFT"));
    if (renderSamples) renderSamples(static_cast<ALCdevice*>(device_), out.data(), frames);
    return out;
}

} // namespace rt
