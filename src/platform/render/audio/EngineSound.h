#pragma once
#include <cstdint>
#include <vector>

namespace rt {

// The bus's engine: a loop synthesized once (a six-cylinder diesel's firing note with its
// harmonics and a little rumble) whose pitch follows the engine speed.
class EngineSound {
public:
    static constexpr int kSampleRate = 22050;
    // The engine speed the loop is recorded at: 76 firings a second, so the note and its half-order
    // wobble both fit a whole number of periods into the one-second loop.
    static constexpr float kLoopRpm = 1520;
    static constexpr float kMinPitch = 0.4f, kMaxPitch = 2.6f;

    // One second of mono samples that loops without a seam.
    static std::vector<int16_t> synthesize();
    // Playback pitch for an engine speed.
    static float pitchFor(float rpm);
    // Loudness: silent while off, a murmur while starting, louder with the throttle.
    static float gainFor(bool running, bool starting, float throttle);
};

} // namespace rt
