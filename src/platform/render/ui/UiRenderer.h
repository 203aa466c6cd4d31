#pragma once
// The game's UI drawn from the ui state: every shown Panel, Button, Text and Image of the
// running scenes (the active one, then the one that survives loads), depth-first in scene
// order so children lie on their parents, at their reference-screen rectangles.
//
// Clicks go to the topmost shown Button under the pointer; a Panel above a button takes the
// click instead (a pause panel covers the driving buttons); texts, images and see-through
// panels let it through.
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Fwd.h"
#include "platform/core/Rect.h"
#include "platform/render/gl/Fwd.h"
#include "platform/render/ui/Fwd.h"
#include "platform/ui/Fwd.h"

namespace rt {
class Text;
class TextFit;
class UiZoom;
} // namespace rt

namespace rt {

class UiRenderer {
public:
    explicit UiRenderer(TextureCache& textures) : textures_(textures) {}

    // Pointer in surface coordinates (-1 when outside) for hover and press feedback.
    void draw(Runtime& rt, Painter& painter, float pointerX, float pointerY, bool pointerDown);
    // With the touch controls shown, labels that name keys show their touch words.
    void setTouch(bool on) { touch_ = on; }

    // The shown widgets in drawing order.
    static std::vector<Widget*> shownWidgets(Runtime& rt);
    // A panel this transparent is a layout container, not a backdrop: clicks pass through it
    // and the HUD does not give way to it.
    static constexpr float kSeeThrough = 0.05f;
    // The button a click at a reference-screen point reaches, or nullptr.
    static Button* buttonAt(Runtime& rt, float refX, float refY);
    // The buttons keys can reach, in drawing order: the shown, interactable ones a click at
    // their centre would reach (a panel over a button keeps keys from it too), and while some
    // of those lie on a panel, only they (a pause panel's, not the HUD's beside it).
    static std::vector<Button*> keyButtons(Runtime& rt);
    // Whether the button lies on a shown panel that is not see-through.
    static bool onPanel(const Button& b);
    // Whether some panel with buttons is up: keys and the focus work its buttons alone.
    static bool panelUp(Runtime& rt);
    // Whether the widget is, or lies on, a shown prompt panel (Panel::prompt).
    static bool inPrompt(const Widget& w);
    // The topmost of keyButtons whose `key` names this key, or nullptr.
    static Button* buttonForKey(Runtime& rt, const std::string& key);

    // The player's click and key presses: an interstitial ad takes them first (see AdOverlay),
    // then the game's buttons. Return whether something took them.
    static bool clickAt(Runtime& rt, float refX, float refY);
    static bool pressKey(Runtime& rt, const std::string& key);

    // The look of the game's panels and buttons, for whatever else draws them (the settings
    // panel): a raised, rounded backdrop with its title, and a button with its label, greyed
    // when it cannot be pressed, lit under the pointer and darker while pressed.
    // `zoom` grows the roundings and the title with a widget grown for thumbs; a label size of 0
    // is the button's own (its height's share, at most the largest label).
    static void drawPanel(Painter& p, const Rect& rect, const Color& color, const std::string& title, float zoom = 1);
    static void drawButton(Painter& p, const Rect& rect, const std::string& label, const Color& color, bool live,
                           bool hovered, bool pressed, float labelSize = 0, float zoom = 1);
    static constexpr float kPanelTitleSize = 30;

    // How a widget's words are drawn (zoom may be null: as authored): a button's label at its
    // size shrunk to fit its button on one line (on a touch screen not below the minimum), a
    // text's words (its touch words on a touch screen) at its size, bold from 28 up.
    static float labelSize(const Button& b, const Rect& placed, const TextFit& fit, UiZoom* zoom);
    static float textSize(const Text& t, UiZoom* zoom);
    static const std::string& shownText(const Text& t, bool touch);
    static bool boldText(const Text& t);

private:
    TextureCache& textures_;
    bool touch_ = false;
};

} // namespace rt
