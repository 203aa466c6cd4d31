#pragma once
#include "platform/core/Fwd.h"
#include "platform/core/System.h"

namespace rt {

// How loud each kind of sound plays, for the whole runtime: music (the AudioSources marked
// `music`), the other effects, and the player's engine note; each 0 silent .. 1 full. The sound
// output reads it every frame. The window fills it from the player's settings; the game switches
// the music on and off (the main menu's Music On/Off), which the window keeps in the settings.
// Headless nothing plays, and the levels only hold the game's last word.
class SoundLevels : public System {
public:
    static constexpr float kDefaultVolume = 0.8f;

    SoundLevels() = default;
    explicit SoundLevels(Runtime&) {}

    float musicVolume = kDefaultVolume; // while the music is on
    float effectsVolume = kDefaultVolume;
    float engineVolume = kDefaultVolume;

    bool musicOn() const { return musicOn_; }
    // The music as heard: its volume while on, 0 while off.
    float musicHeard() const { return musicOn_ ? musicVolume : 0.0f; }
    // Whether the music can be heard (on, and with some volume): what a Music On/Off shows.
    bool musicAudible() const { return musicHeard() > 0; }

    // The game's switch. Switching on music turned all the way down brings it back to the
    // default volume, so "On" is never silent. Counts as a change (changes()).
    void switchMusic(bool on);
    // The window's copy of the player's settings; not a change.
    void set(float music, bool on, float effects, float engine);
    // Bumped by every switchMusic(): the window sees that the game changed the levels.
    unsigned changes() const { return changes_; }

private:
    bool musicOn_ = true;
    unsigned changes_ = 0;
};

} // namespace rt
