#pragma once
// The driver's guidance on screen (WayGuide): a small plate beside the dashboard with an arrow
// that points, from the bus's heading, at the next stop, checkpoint or finish, and its
// distance and name; and a "Wrong way" warning across the middle while the bus goes against
// the way. Both go under the game's UI and give way to its panels, like the dashboard.
#include <string>

#include "platform/core/Fwd.h"
#include "platform/core/Rect.h"
#include "platform/render/ui/Fwd.h"
#include "platform/vehicle/WayGuide.h"

namespace rt {

class GuideHud {
public:
    // Where the two are drawn, in reference pixels: the plate right of the dashboard, the
    // warning above the bus, clear of the level's labels and of the touch controls.
    static constexpr Rect kPlateRect{440, 606, 290, 96};
    static constexpr Rect kWrongWayRect{440, 222, 400, 104};
    // Text sizes in reference pixels: on a phone lying down (844 x 390 CSS pixels, the UI
    // scaled to about half) each is still 14 CSS pixels or more.
    static constexpr float kDistanceSize = 34, kLabelSize = 28, kWarningSize = 44, kWarningLineSize = 28;
    // Where the texts go: right of the arrow's disc, and the warning's two lines.
    static constexpr Rect kDistanceRect{536, 612, 184, 42}, kLabelRect{536, 654, 184, 40};
    static constexpr Rect kWarningRect{440, 230, 400, 54}, kTurnRoundRect{440, 282, 400, 36};
    static constexpr const char* kWrongWayText = "Wrong way";
    static constexpr const char* kTurnRoundText = "turn round";

    // "85 m", "1.2 km".
    static std::string distanceText(float metres);

    // Once a drawn frame, after the frame ran; dt its real length.
    void update(Runtime& rt, double dt) { guide_.update(rt, dt); }
    void draw(Runtime& rt, Painter& painter);
    // Whether each is drawn now (nothing over it, a bus to guide).
    bool plateShown(Runtime& rt) const;
    bool wrongWayShown(Runtime& rt) const;

    const WayGuide& guide() const { return guide_; }

private:
    void plate(Painter& p) const;
    void wrongWay(Painter& p) const;

    WayGuide guide_;
};

} // namespace rt
