#pragma once
// What the HUD's guidance shows: the next Waymark of the scene with its distance and its
// bearing from the player's bus (none while the game holds the bus), and whether the bus goes the wrong way (WrongWayRule) against
// the way the scene's driving line runs where the bus is (or, away from the line, against the
// direction of the next mark). Drawing only: computed where it is drawn, once a drawn frame;
// the headless runner never makes one, so it costs a run nothing and the trace never shows it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/vehicle/Fwd.h"
#include "platform/vehicle/PlayerBus.h"
#include "platform/vehicle/WrongWayRule.h"

namespace rt {

class WayGuide {
public:
    // Farther than this from the driving line, the way is the direction of the next mark.
    static constexpr float kOffLineMetres = 30;

    struct Target {
        bool found = false;
        std::string label;
        Vec3 position;
        float metres = 0;         // along the ground, from the bus
        float bearingDegrees = 0; // from the bus's heading, -180..180, positive to the right
    };

    // Once a drawn frame, after the frame ran; dt its real length.
    void update(Runtime& rt, double dt);

    bool hasBus() const { return hasBus_; }
    // The game holds the bus (its body kinematic or its position frozen): no mark is shown.
    bool held() const { return held_; }
    const Target& target() const { return target_; }
    bool wrongWay() const { return rule_.shown(); }

    // The next mark of `marks` (in scene order): the first running one, not passed, after the
    // last one passed (a mark the player drove round does not call the bus back). A mark is
    // passed when its `passedWith` is hidden, or when it is one of `reached`. nullptr: none.
    static Waymark* next(const std::vector<Ref<Waymark>>& marks, const std::vector<Ref<Waymark>>& reached = {});
    // Half the width of the opening a mark's plane is crossed through.
    static constexpr float kThroughMetres = 9;
    // The signed angle from `heading` to `towards`, on the ground, in degrees (right positive).
    static float bearing(const Vec3& heading, const Vec3& towards);

private:
    void collect(Runtime& rt);
    // The driving line's direction near `p`, or a zero vector when the bus is not near it.
    Vec3 lineWay(const Vec3& p);

    // The marks the bus drove through (across its plane, forwards along its forward axis, within
    // kThroughMetres of its centre): a finish stays running once crossed.
    std::vector<Ref<Waymark>> reached_;
    Ref<Waymark> last_;  // the mark shown last frame, and the bus's distance ahead of its plane then
    float lastAhead_ = 0;

    const Scene* scene_ = nullptr;
    uint64_t starts_ = ~uint64_t(0);
    std::vector<Ref<Waymark>> marks_;
    std::vector<Ref<DrivingLine>> lines_;
    Ref<DrivingLine> line_; // the one followed, and the point of it nearest the bus last
    size_t lineIndex_ = 0;
    PlayerBus player_;
    bool hasBus_ = false, held_ = false;
    Target target_;
    WrongWayRule rule_;
};

} // namespace rt
