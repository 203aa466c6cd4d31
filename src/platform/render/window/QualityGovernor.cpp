#include "platform/render/window/QualityGovernor.h"

#include <algorithm>
#include <cmath>

#include "platform/render/window/ResolutionGovernor.h"

namespace rt {

namespace {
constexpr double kSmoothing = 0.05; // weight of the newest frame in the running average
}

std::optional<QualityGovernor::Choice> QualityGovernor::parse(std::string_view word) {
    if (word == "auto") return Choice::Auto;
    if (word == "high") return Choice::High;
    if (word == "low") return Choice::Low;
    return std::nullopt;
}

const char* QualityGovernor::name(Choice c) {
    switch (c) {
    case Choice::High: return "high";
    case Choice::Low: return "low";
    case Choice::Auto: break;
    }
    return "auto";
}

bool QualityGovernor::weakRenderer(std::string_view renderer) {
    if (ResolutionGovernor::startScaleFor(renderer) < ResolutionGovernor::kMaxScale) return true; // software
    // Phone and small laptop GPUs that draw the per-pixel look well under 30 frames a second at a
    // phone's size.
    for (std::string_view weak : {"Mali-4", "Mali-T6", "Mali-T7", "Mali-G31", "Mali-G51", "Mali-G52", "Adreno (TM) 3",
                                  "Adreno (TM) 4", "Adreno (TM) 50", "Adreno (TM) 51", "PowerVR SGX", "PowerVR Rogue GE",
                                  "Intel(R) HD Graphics 2", "Intel(R) HD Graphics 3", "GMA"})
        if (renderer.find(weak) != std::string_view::npos) return true;
    return false;
}

QualityGovernor::QualityGovernor(Choice choice, std::string_view renderer) : choice_(choice) {
    quality_ = choice == Choice::Low || (choice == Choice::Auto && weakRenderer(renderer)) ? RenderQuality::Low : RenderQuality::High;
}

RenderQuality QualityGovernor::update(double seconds, float renderScale, bool fixedScale) {
    if (choice_ != Choice::Auto || !std::isfinite(seconds) || seconds < 0) return quality_;
    // A hitch (a scene load, a bake) counts as no worse than a slow frame.
    seconds = std::min(seconds, 3 * kBudget);
    average_ = primed_ ? average_ + (seconds - average_) * kSmoothing : seconds;
    primed_ = true;
    // Runs of frames that call for a step, each at its own scale: what the resolution governor
    // did in between does not count.
    RenderQuality next = quality_;
    bool call;
    if (quality_ == RenderQuality::High)
        call = (fixedScale || renderScale <= ResolutionGovernor::kMinScale + 1e-3f) && average_ > kBudget * kStepDownAbove;
    else
        call = !steppedDown_ && (fixedScale || renderScale >= ResolutionGovernor::kMaxScale - 1e-3f) && average_ < kBudget * kStepUpBelow;
    run_ = call ? run_ + 1 : 0;
    if (run_ >= (quality_ == RenderQuality::High ? kFramesBeforeDown : kFramesBeforeUp))
        next = quality_ == RenderQuality::High ? RenderQuality::Low : RenderQuality::High;
    if (next != quality_) {
        steppedDown_ = steppedDown_ || next == RenderQuality::Low;
        quality_ = next;
        run_ = 0;
        primed_ = false; // frames of the other drawing say little about this one
        ++changes_;
    }
    return quality_;
}

} // namespace rt
