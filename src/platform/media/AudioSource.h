#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/AudioClip.h"
#include "platform/scene/Fwd.h"

namespace rt {

// Plays one clip. The play position advances in real time while playing; a clip that reaches
// its end stops (or starts over when looping). The window's sound output mixes whatever the
// sources say; headless runs only keep this state and trace it.
class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;
    bool spatial = false; // positional in the world (hit sounds, the horn) or flat (voice, music)
    // Slow motion sounds slow: the clip plays at a pitch that follows the time scale (held to
    // kMinPitch..kMaxPitch; a paused game, scale 0, plays at its normal pitch).
    bool followsTimeScale = false;
    // Music (the menu's, a level's, the radio): played at the music's volume (SoundLevels);
    // every other source at the effects' volume.
    bool music = false;
    static constexpr float kMinPitch = 0.5f, kMaxPitch = 2;
    // The rate the clip plays at now: 1 unless it follows the time scale.
    float pitch() const;

    void setClip(Ref<AudioClip> c) { clip = std::move(c); }
    // From the start of the clip.
    void play();
    // Keeps the position; play() then starts over, unPause() goes on.
    void pause();
    void unPause();
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    double position() const { return position_; }
    // Bumped by every play(), so an output can tell a restart from going on.
    unsigned playCount() const { return plays_; }

    void wake() override;
    void update() override;
    void disabled() override;
    static void describe(TypeBuilder<AudioSource>& t);

private:
    void traceSound(const char* what);
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;
    unsigned plays_ = 0;
};

} // namespace rt
