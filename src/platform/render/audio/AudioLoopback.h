#pragma once
#include <cstdint>
#include <string>

namespace rt {

// OpenAL Soft's loopback device (ALC_SOFT_loopback): a device without a clock that mixes only
// when asked, so tests hear exactly the frames they render. The desktop has it
// (AudioLoopbackDesktop.cpp); OpenAL on Web Audio has no extensions at all
// (AudioLoopbackBrowser.cpp opens none).
class AudioLoopback {
public:
    // Opens the device with a current stereo 16-bit context at `rate`. False with `notice`
    // saying why when there is none; nothing is left open then.
    static bool open(int rate, void*& device, void*& context, std::string& notice);
    // Mixes `frames` stereo frames into `out`.
    static void render(void* device, int16_t* out, int frames);
};

} // namespace rt
