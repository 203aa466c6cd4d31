/*
 * Reaches the loopback entry points through alcGetProcAddress, so an OpenAL library without the
 * extension gives a notice at run time rather than a link error. The caller owns the opened
 * context and device.
 */
#include "platform/render/audio/AudioLoopback.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace rt {

bool AudioLoopback::open(int rate, void*& device, void*& context, std::string& notice) {
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* d = openLoop ? openLoop(nullptr) : nullptr;
    if (!d) {
        notice = "no sound: this OpenAL has no loopback device";
        return false;
    }
    // Key and value pairs, ended by 0. Stereo shorts match the interleaved int16_t samples that
    // render writes.
    ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                      ALC_FREQUENCY, rate, 0};
    ALCcontext* c = alcCreateContext(d, attrs);
    if (!c || !alcMakeContextCurrent(c)) {
        // The error is read from the device, so this comes before closing it.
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

void AudioLoopback::render(void* device, int16_t* out, int frames) {
    // `out` must hold two samples per frame: 441 frames fill 882.
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(static_cast<ALCdevice*>(device), "alcRenderSamplesSOFT"));
    if (renderSamples) renderSamples(static_cast<ALCdevice*>(device), out, frames);
}

} // namespace rt
