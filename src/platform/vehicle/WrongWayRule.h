#pragma once

namespace rt {

// When to warn a driver that the bus goes the wrong way: the bus must travel (forwards or in
// reverse) against the way for a while before the warning shows, and along it for a moment
// before it goes. Between the two, on a turn, and while the bus is nearly still, nothing
// changes, so a bend, a three-point turn or a short reverse never raises it.
class WrongWayRule {
public:
    static constexpr float kMinKmh = 8;            // slower than this: neither way counts
    static constexpr float kAgainstDegrees = 120;  // travel this far from the way is against it
    static constexpr float kAlongDegrees = 60;     // and this close is along it
    static constexpr double kShowSeconds = 2.5;    // against the way this long: the warning shows
    static constexpr double kHideSeconds = 1.0;    // along the way this long: it goes

    // One frame: `angleDegrees` between the way and the bus's travel (0 to 180; travel is the
    // bus's heading, turned round when it rolls backwards), `kmh` the bus's signed speed.
    // Returns whether the warning shows.
    bool update(double dt, float kmh, float angleDegrees);
    void reset();
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
    double against_ = 0, along_ = 0; // seconds in a row of each
};

} // namespace rt
