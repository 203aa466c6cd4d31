/*
 * Keeps the playback state of one clip: a position in seconds and the playing and paused flags,
 * which are never both true. Calls such as play and pause switch the flags, and update moves the
 * position and then loops or ends the clip. Disabling the component stops it.
 */
#include "platform/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

void AudioSource::traceSound(const char* what) {
    Trace& t = runtime().trace();
    if (!t.on()) return;
    t.event(what, {{"object", object().path()}, {"clip", clip.alive() ? clip->name() : ""}});
}

void AudioSource::play() {
    position_ = 0;
    paused_ = false;
    ++plays_;
    // Without a live clip the play count still goes up and the start is traced, but the source
    // stays silent.
    playing_ = clip.alive();
    traceSound("sound_start");
}

void AudioSource::pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    traceSound("sound_pause");
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    playing_ = clip.alive();
    traceSound("sound_resume");
}

void AudioSource::stop() {
    if (!playing_ && !paused_) return;
    playing_ = paused_ = false;
    position_ = 0;
    traceSound("sound_stop");
}

float AudioSource::pitch() const {
    if (!followsTimeScale) return 1;
    double scale = runtime().time().timeScale();
    if (scale <= 0) return 1;
    return std::clamp(float(scale), kMinPitch, kMaxPitch);
}

void AudioSource::wake() {
    if (playOnAwake) play();
}

void AudioSource::update() {
    if (!playing_ || !clip.alive()) return;
    // Following a time scale of 0.25, the pitch is held at 0.5, so a real frame of 0.02 s advances
    // the clip by 0.01 s.
    position_ += runtime().time().unscaledDeltaTime() * pitch();
    double len = clip->length();
    if (position_ < len) return;
    if (loop && len > 0) {
        // Keeps the overshoot: 2.5 s into a 2 s clip goes on from 0.5. A length of 0 takes the
        // other branch, as fmod by zero gives NaN.
        position_ = std::fmod(position_, len);
    } else {
        playing_ = false;
        position_ = 0;
        traceSound("sound_end");
    }
}

void AudioSource::disabled() { stop(); }

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("volume", &AudioSource::volume);
    t.field("spatial", &AudioSource::spatial);
    t.field("followsTimeScale", &AudioSource::followsTimeScale);
    t.field("music", &AudioSource::music);
}

} // namespace rt
