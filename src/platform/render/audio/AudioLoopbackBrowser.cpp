/*
 * Opening always fails with a notice, and mixing leaves the caller's buffer untouched.
 */
#include "platform/render/audio/AudioLoopback.h"

namespace rt {

bool AudioLoopback::open(int, void*&, void*&, std::string& notice) {
    notice = "no sound: this OpenAL has no loopback device";
    return false;
}

void AudioLoopback::render(void*, int16_t*, int) {}

} // namespace rt
