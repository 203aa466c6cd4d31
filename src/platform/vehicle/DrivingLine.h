#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Fwd.h"
#include "platform/ui/Button.h"

namespace rt {

// Scene data for an autopilot, not game logic: the line a level is meant to be driven along
// (world points on the ground, in driving order), the speeds to keep, and the prompts a driver
// answers on the way: buttons to press once at the start, buttons to press whenever they show,
// and prompts that ask for the engine to be switched off.
class DrivingLine : public Component {
public:
    std::vector<Vec3> points;
    float cruiseKmh = 36;
    float cornerKmh = 16;
    std::vector<Ref<Button>> startButtons;
    std::vector<Ref<Button>> clickWhenShown;
    std::vector<Ref<SceneObject>> engineOffWhenShown;
    // False where the level starts the engine itself (a start count-down): a driver then leaves
    // the engine switch alone, since pressing it first would have the level switch it off.
    bool startsEngine = true;

    // Index of the point nearest to p at or after `from` (searching a window ahead).
    size_t nearest(const Vec3& p, size_t from, size_t window = 40) const;
    // Length of the line from point i to point j.
    float lengthBetween(size_t i, size_t j) const;

    static void describe(TypeBuilder<DrivingLine>& t);

private:
    // The length of each leg (leg k ends at point k) and the points they were measured from.
    // The autopilot asks for lengths several times a frame, most of them to the line's end;
    // the legs are measured again only when a point has changed (compared bit for bit), and
    // summed in the same order as before, so every length is the same float.
    mutable std::vector<Vec3> measured_;
    mutable std::vector<float> legs_;
    // The last sum of more than one leg (the distance to the line's end, asked every frame
    // from the same point until the bus passes it), while the legs stay as they were.
    mutable size_t sumFrom_ = 0, sumTo_ = 0;
    mutable float sum_ = 0;
};

} // namespace rt
