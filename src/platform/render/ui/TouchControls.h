#pragma once
// The on-screen controls of a touch screen: two steering buttons under the left thumb, the
// throttle and brake pedals and the handbrake under the right one, a settings button (the
// keyboard's F1) and, while driving, a camera button (the keyboard's C). They turn the frame's fingers into what the keyboard and the mouse would have
// given, so InputMapper makes the same driving input of them:
//   a finger that came down on a control holds that control's key while it lies on it: sliding
//   from one steering button to the other switches, sliding off a pedal releases it; any number
//   of fingers at once (steer and throttle together)
//   a finger that came down anywhere else is a tap: a click at that point, for the game's own
//   buttons, panels and the ad overlay; it never drives, wherever it slides
// The game's dashboard buttons (engine, horn, radio, door, pause) are the game's own and stay
// where the level puts them: taps press them. The controls lie clear of them, of the HUD and
// of the panels (columns at the screen's sides, below the top row of buttons and above the
// dashboard) in landscape from 16:9 to 19.5:9 and wider, anchored to the screen's left and
// right edges so a wide phone's extra width goes between the thumbs.
#include <map>
#include <set>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/render/ui/Fwd.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/render/window/RawInput.h"

namespace rt {
class UiZoom;
} // namespace rt

namespace rt {

class TouchControls {
public:
    enum class Control { SteerLeft, SteerRight, Throttle, Brake, Handbrake, Settings, Camera };
    // Which controls show: none (a full-screen ad covers the game: every finger is a tap), the
    // settings button alone (the menus), all of them (a bus is driven), or all but the
    // steering buttons (a bus steered by tilting the phone).
    enum class Shown { None, Menu, Driving, DrivingByTilt };

    struct Item {
        Control control;
        Rect rect; // surface pixels (window coordinates)
    };

    // The smallest side of a control in reference pixels: about 10 mm on a phone's 720-pixel
    // high landscape screen.
    static constexpr float kMinSide = 96;

    // Where the shown controls lie on a surface of this size, beside the game's UI laid out by
    // `ui` (by default the plain fit; AdOverlay::layout when banners keep bands).
    static std::vector<Item> layout(float surfaceWidth, float surfaceHeight, Shown shown);
    // With a zoom that is on (a phone), the settings button keeps below the grown top row, the
    // steering column above the grown dashboard and the pedals 60 px above the grown Engine.
    static std::vector<Item> layout(float surfaceWidth, float surfaceHeight, Shown shown, const UiLayout& ui,
                                    const UiZoom* zoom = nullptr);
    // The key a control holds ("Up", "Down", "Left", "Right", "Space") or, for Settings and
    // Camera, presses once when a finger comes down on it ("F1", "C").
    static const char* key(Control c);
    static const char* label(Control c);

    // Adds this frame's fingers to `raw` as held driving keys, the settings key and clicks, and
    // points the pointer at a tapping finger (press feedback). Call once per frame, before
    // InputMapper::apply.
    void apply(RawInput& raw, float surfaceWidth, float surfaceHeight, Shown shown);
    void apply(RawInput& raw, float surfaceWidth, float surfaceHeight, Shown shown, const UiLayout& ui,
               const UiZoom* zoom = nullptr);

    Shown shown() const { return shown_; }
    bool held(Control c) const { return held_.count(c) != 0; }

    // Whether a touch screen of this size is held upright: the game is made for a phone lying
    // down, so it asks to be turned (and the window pauses) instead of shrinking to a strip.
    static bool upright(float surfaceWidth, float surfaceHeight) { return surfaceHeight > surfaceWidth; }
    // The "turn your phone" screen over everything, with a painter on the surface's plain fit.
    static void drawTurnPhone(Painter& painter);
    // Its smaller words' size, in reference pixels of the plain fit.
    static constexpr float kTurnPhoneTextSize = 56;

    // The shown controls, held ones lit, on a surface of this size, with the UI's painter; after
    // the game's UI and before the ad overlay, which covers them.
    void draw(Painter& painter, float surfaceWidth, float surfaceHeight, const UiZoom* zoom = nullptr) const;

private:
    std::map<int, bool> fingers_; // down now: whether it came down on a control
    std::set<Control> held_;
    Shown shown_ = Shown::None;
};

} // namespace rt
