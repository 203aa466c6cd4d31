#include "platform/render/window/ResolutionGovernor.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
constexpr double kSmoothing = 0.1; // weight of the newest frame in the running average
}

ResolutionGovernor::ResolutionGovernor(float scale)
    : scale_(std::isfinite(scale) ? std::clamp(std::round(scale * 10) / 10, kMinScale, kMaxScale) : kMaxScale) {}

float ResolutionGovernor::startScaleFor(std::string_view renderer) {
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(software) != std::string_view::npos) return kMinScale;
    return kMaxScale;
}

float ResolutionGovernor::update(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return scale_;
    // A hitch (a scene load, the window being dragged) counts as no worse than a slow frame.
    seconds = std::min(seconds, 2 * kBudget);
    average_ = primed_ ? average_ + (seconds - average_) * kSmoothing : seconds;
    primed_ = true;
    ++sinceChange_;
    float next = scale_;
    if (average_ > kBudget * kStepDownAbove && sinceChange_ >= kFramesBeforeDown) next = scale_ - kStep;
    else if (average_ < kBudget * kStepUpBelow && sinceChange_ >= kFramesBeforeUp) next = scale_ + kStep;
    next = std::clamp(std::round(next * 10) / 10, kMinScale, kMaxScale);
    if (next != scale_) {
        // The frames drawn at the old size say little about the new one.
        scale_ = next;
        sinceChange_ = 0;
        primed_ = false;
    }
    return scale_;
}

} // namespace rt
