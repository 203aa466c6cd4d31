#pragma once
#include <cstdint>

namespace rt {

// Game time (scaled) and real time (unscaled) of the running frame.
class Time {
public:
    // Clock values this close to a target count as having reached it, so that sixty frames of
    // 1/60 s make a second (sums of floating-point steps fall a hair short).
    static constexpr double kEpsilon = 1e-7;

    double deltaTime() const { return gameDelta_; }
    double unscaledDeltaTime() const { return realDelta_; }
    double time() const { return gameTime_; }
    double realTime() const { return realTime_; }
    double timeScale() const { return scale_; }
    int64_t frameCount() const { return frames_; }

    // Runtime use: set by Runtime::setTimeScale (which also traces the change).
    void setScale(double s) { scale_ = s < 0 ? 0 : s; }
    void advance(double realDt) {
        realDelta_ = realDt;
        gameDelta_ = realDt * scale_;
        realTime_ += realDelta_;
        gameTime_ += gameDelta_;
        ++frames_;
    }

private:
    double gameDelta_ = 0, realDelta_ = 0, gameTime_ = 0, realTime_ = 0, scale_ = 1;
    int64_t frames_ = 0;
};

} // namespace rt
