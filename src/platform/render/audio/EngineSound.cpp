#include "platform/render/audio/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathConstants.h"

namespace rt {

namespace {

constexpr float kTwoPi = 2 * kPi;
// Three firings per turn of the crankshaft for six cylinders and four strokes.
constexpr float kFiringHz = EngineSound::kLoopRpm / 60.0f * 3.0f;

float noiseAt(uint32_t i) {
    uint32_t x = i * 747796405u + 2891336453u;
    x = ((x >> ((x >> 28) + 4)) ^ x) * 277803737u;
    x = (x >> 22) ^ x;
    return float(x) / 4294967295.0f * 2.0f - 1.0f;
}

} // namespace

std::vector<int16_t> EngineSound::synthesize() {
    const int n = kSampleRate; // one second
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(kSampleRate);
        float ph = kTwoPi * kFiringHz * t;
        // Each firing is a pulse: a fundamental with falling harmonics, plus a half-order
        // wobble (uneven cylinders) that makes it sound like a diesel rather than a tone.
        float s = 0.55f * std::sin(ph) + 0.28f * std::sin(2 * ph + 0.4f) + 0.16f * std::sin(3 * ph + 1.1f) +
                  0.08f * std::sin(5 * ph + 0.3f) + 0.12f * std::sin(0.5f * ph);
        v[size_t(i)] = s;
    }
    // Low-passed rumble. Running the filter round the loop twice makes its state at the start
    // equal to its state at the end, so the loop has no click.
    float lp = 0;
    std::vector<float> rumble(static_cast<size_t>(n));
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            lp += 0.08f * (noiseAt(uint32_t(i)) - lp);
            rumble[size_t(i)] = lp;
        }
    std::vector<int16_t> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float s = (v[size_t(i)] + 0.9f * rumble[size_t(i)]) * 0.5f;
        out[size_t(i)] = int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

float EngineSound::pitchFor(float rpm) {
    if (!std::isfinite(rpm)) return 1;
    return std::clamp(rpm / kLoopRpm, kMinPitch, kMaxPitch);
}

float EngineSound::gainFor(bool running, bool starting, float throttle) {
    if (running) return 0.35f + 0.4f * std::clamp(std::isfinite(throttle) ? throttle : 0.0f, 0.0f, 1.0f);
    return starting ? 0.2f : 0.0f;
}

} // namespace rt
