/*
 * Changes the sound levels; volumes passed to set() end up finite and within 0..1.
 */
#include "platform/media/SoundLevels.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// NaN needs its own test, as clamp would pass it through; 1.7 becomes 1.
float level(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : SoundLevels::kDefaultVolume; }

} // namespace

void SoundLevels::switchMusic(bool on) {
    musicOn_ = on;
    if (on && musicVolume <= 0) musicVolume = kDefaultVolume;
    ++changes_;
}

void SoundLevels::set(float music, bool on, float effects, float engine) {
    musicVolume = level(music);
    musicOn_ = on;
    effectsVolume = level(effects);
    engineVolume = level(engine);
}

} // namespace rt
