#pragma once
#include <optional>
#include <string_view>

#include "platform/render/gl/SceneRenderer.h"

namespace rt {

// Chooses how the scene is drawn (SceneRenderer's High or Low) for the player's graphics
// choice. Auto starts by the renderer (Low on a software rasteriser or a known weak GPU, High
// elsewhere) and then goes by how long frames take to draw: it steps down to Low when High is
// over the budget even with the scene drawn at the resolution governor's floor, and up when Low
// is well inside it at full size (a renderer guessed weak that is not), each after a run of such
// frames. Once it has stepped down it stays down for the run: High has been seen too slow on
// this machine, and going back to try again would be a stutter every minute. The resolution governor
// keeps working under it. The frame times are given (the window measures them; tests make
// them up), so nothing here reads a clock.
class QualityGovernor {
public:
    enum class Choice { Auto, High, Low };

    static constexpr double kBudget = 1.0 / 60;     // seconds of drawing a frame may take
    static constexpr double kStepDownAbove = 1.1;   // of the budget, on average, at the floor scale
    static constexpr double kStepUpBelow = 0.4;     // of the budget at full size (High is about twice Low)
    static constexpr int kFramesBeforeDown = 90;    // in a row, calling for the step
    static constexpr int kFramesBeforeUp = 600;

    // "auto", "high", "low" (the settings' and the command line's words).
    static std::optional<Choice> parse(std::string_view word);
    static const char* name(Choice c);
    // Software rasterisers (llvmpipe, softpipe, SwiftShader, ...) and GPUs known to be too weak
    // for the High look at a phone's size.
    static bool weakRenderer(std::string_view renderer);

    QualityGovernor() = default;
    QualityGovernor(Choice choice, std::string_view renderer);

    // One frame's drawing time in seconds and the render scale it was drawn at; returns the
    // quality for the next frame. `fixedScale`: no resolution governor works under it (the
    // player turned it off), so the scale is as low as it goes and as high.
    RenderQuality update(double seconds, float renderScale, bool fixedScale = false);
    RenderQuality quality() const { return quality_; }
    Choice choice() const { return choice_; }
    int changes() const { return changes_; }

private:
    Choice choice_ = Choice::Auto;
    RenderQuality quality_ = RenderQuality::High;
    double average_ = 0;
    bool primed_ = false;
    int run_ = 0; // frames in a row that call for a step
    int changes_ = 0;
    bool steppedDown_ = false;
};

} // namespace rt
