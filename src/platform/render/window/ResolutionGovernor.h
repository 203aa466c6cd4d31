#pragma once

#include <string_view>

namespace rt {

// Picks the scene's render scale from how long frames take to draw, so a slow machine (a
// software rasteriser) keeps its frame rate by drawing the 3D scene smaller. The cost of a frame
// grows with the square of the scale, so one step changes it by about a fifth; the band between
// stepping down and stepping up keeps it from see-sawing.
class ResolutionGovernor {
public:
    static constexpr double kBudget = 1.0 / 60;      // seconds of drawing a frame may take
    static constexpr double kStepDownAbove = 0.9;    // of the budget, on average
    static constexpr double kStepUpBelow = 0.55;
    static constexpr int kFramesBeforeDown = 20;     // since the last change
    static constexpr int kFramesBeforeUp = 120;
    static constexpr float kStep = 0.1f;
    static constexpr float kMinScale = 0.5f, kMaxScale = 1.0f;

    ResolutionGovernor() = default;
    // Starts at `scale` (rounded to a step, within the limits) instead of full size.
    explicit ResolutionGovernor(float scale);

    // Where to start on the GL renderer named `renderer` (GL_RENDERER): a software rasteriser
    // draws a full-size frame two or three times over the budget, and stepping down from full
    // size would take seconds of slow frames, so it starts at the floor and grows if it can.
    static float startScaleFor(std::string_view renderer);

    // One frame's drawing time in seconds; returns the scale for the next frame.
    float update(double seconds);
    float scale() const { return scale_; }
    double average() const { return average_; }

private:
    float scale_ = kMaxScale;
    double average_ = 0;
    int sinceChange_ = 0;
    bool primed_ = false;
};

} // namespace rt
