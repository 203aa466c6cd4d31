#pragma once
// The driving HUD, drawn while the player's bus runs (VehicleController::findPlayer): a speed
// dial, the gear, the fuel and the engine's state; and the list of keys, shown for the first
// seconds of each scene in which the player's bus runs (a level start). Neither is drawn where
// one of the game's panels shows (an instruction, pause or result panel): the key list's
// seconds count only while it can be seen, so a level's opening panel does not use them up.
#include <string>

#include "platform/core/Fwd.h"
#include "platform/core/Rect.h"
#include "platform/render/ui/Fwd.h"
#include "platform/vehicle/Fwd.h"
#include "platform/vehicle/PlayerBus.h"

namespace rt {

class Hud {
public:
    static constexpr double kKeyHelpSeconds = 10;
    static constexpr double kKeyHelpFadeSeconds = 1.5;

    // "R" reverse, "N" neutral, "1".. forward gears.
    static std::string gearLabel(int gear);
    // The lines of the key list, also shown in the settings panel.
    static const char* const kKeyLines[][2];
    static const int kKeyLineCount;

    // Follows scene changes for the key list's timer; call once per frame after the frame ran.
    void update(Runtime& rt);
    // Both go under the game's UI, so they never hide a button or a panel of the game.
    void drawDashboard(Runtime& rt, Painter& painter);
    void drawKeyHelp(Runtime& rt, Painter& painter);
    // 0 hidden .. 1 fully shown.
    float keyHelpOpacity(Runtime& rt) const;
    // With the touch controls on screen the key list is not shown (the controls are labelled,
    // and the list's column is theirs) and the dashboard asks for a tap on the engine button.
    void setTouch(bool on) { touch_ = on; }
    // Where the two are drawn, in reference pixels.
    static const Rect kDashboardRect;
    // On a touch screen the dashboard grows out of its corner so its words reach the minimum
    // text size (UiZoom::minText, 0 off), by at most kMaxDashboardZoom; where it lies then.
    static constexpr float kMaxDashboardZoom = 1.6f;
    static float dashboardZoom(float minText);
    static Rect dashboardRect(float minText);
    static Rect keyHelpRect();

private:
    void dashboard(const VehicleController& v, Painter& p);
    void keyHelp(Painter& p, float opacity);

    // True when a shown panel of the game (not a see-through layout panel) overlaps `r`.
    static bool underPanel(Runtime& rt, const Rect& r);

    const Scene* scene_ = nullptr;
    bool vehicleSeen_ = false; // the player's bus has run in this scene
    double keyHelpShown_ = 0;  // real seconds the key list could be seen in this scene
    double lastUpdate_ = 0;    // real time of the last update()
    PlayerBus player_;         // the bus the dashboard shows, without a walk of the scene a frame
    bool touch_ = false;
};

} // namespace rt
