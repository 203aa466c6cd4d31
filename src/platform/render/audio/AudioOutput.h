#pragma once
#include <memory>

#include "platform/core/Fwd.h"

namespace rt {

// Where the game's sound goes. Once per frame, sync() makes it follow the runtime: every running
// AudioSource with a clip is heard playing its WAV file (from the assets folder) as the source
// says (play, pause, unPause, stop; a new play() starts the clip over), spatial sources where
// their objects are, heard from the current camera, and the player's bus has an engine note
// whose pitch follows its rpm. OpenAlOutput plays it (OpenAL Soft on the desktop, OpenAL on Web
// Audio in a browser); none() plays nothing.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Whether the sound reaches a device; false when it plays silently.
    virtual bool active() const = 0;
    virtual void setVolume(float v) = 0;
    virtual void sync(Runtime& rt) = 0;

    static std::unique_ptr<AudioOutput> none();
};

} // namespace rt
