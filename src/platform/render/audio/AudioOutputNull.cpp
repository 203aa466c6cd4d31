// Sound that goes nowhere.
#include "platform/render/audio/AudioOutput.h"

namespace rt {

namespace {

// Reports itself inactive and ignores volume changes and sync calls, so callers need no special
// case without sound.
class NoAudio final : public AudioOutput {
public:
    bool active() const override { return false; }
    void setVolume(float) override {}
    void sync(Runtime&) override {}
};

} // namespace

std::unique_ptr<AudioOutput> AudioOutput::none() { return std::make_unique<NoAudio>(); }

} // namespace rt
