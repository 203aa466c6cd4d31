#pragma once
// The buttons without a pointer: the arrow keys (a gamepad's d-pad) move a focus from button
// to button and Enter or Space (the gamepad's A) presses the one in focus, so the menus and the
// level panels work with a keyboard or a gamepad alone. The focus shows only once a key has
// moved it (a mouse player never sees it) and goes with a click of the pointer.
//
// press() is the way every button key the window reads reaches the buttons:
//   1. a full-screen ad takes it first (AdOverlay);
//   2. Enter or Space presses the button in focus;
//   3. a reachable button marked with the key (Button::key) is clicked;
//   4. Up, Down, Left and Right move the focus to the nearest reachable button that way, Tab
//      to the next one in drawing order; Enter or Space with nothing in focus and no button
//      marked with them puts the focus on the first reachable button.
// Reachable: UiRenderer::keyButtons, the buttons a click at their centre would reach, and while
// some lie on a panel only those (a pause panel's, not the HUD's beside it).
#include <string>

#include "platform/core/Fwd.h"
#include "platform/core/Ref.h"
#include "platform/render/ui/Fwd.h"
#include "platform/ui/Fwd.h"

namespace rt {

class ButtonFocus {
public:
    // Returns whether the key did something.
    bool press(Runtime& rt, const std::string& key);
    // The button in focus, while it can still be reached; nullptr otherwise.
    Button* focused(Runtime& rt) const;
    void clear();
    // Whether a button on a panel (an opening, pause or end-of-level panel, a menu) can be
    // reached.
    static bool panelShown(Runtime& rt);
    // Whether the arrows, Space and the gamepad's A work the buttons rather than the bus: with
    // no bus running (the menus) or a panel up.
    static bool worksButtons(Runtime& rt);
    // A ring round the button in focus.
    void draw(Runtime& rt, Painter& painter) const;

private:
    bool move(Runtime& rt, float dx, float dy);
    bool next(Runtime& rt);

    Ref<Button> focus_;
};

} // namespace rt
