/*
 * Draws the driving dashboard and, early in each scene, the list of keys. update() runs once a
 * frame and records the scene, whether the player's bus was seen in it and how long the list was
 * visible; keyHelpOpacity() turns this into the fade that drawKeyHelp() paints with. The dashboard
 * needs no timer: it looks up the bus at each draw and stays away when there is none or a panel
 * overlaps it. On touch screens it is painted through a layout zoomed about the lower left corner.
 */
#include "platform/render/ui/Hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/MathConstants.h"
#include "platform/core/Runtime.h"
#include "platform/render/ui/Painter.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/render/ui/UiZoom.h"
#include "platform/ui/Panel.h"
#include "platform/vehicle/VehicleController.h"

namespace rt {

namespace {

constexpr Rect kPlate{20, 552, 400, 150};
constexpr float kKeyLineHeight = 23;
constexpr float kDialX = 100, kDialY = 627, kDialRadius = 64;
constexpr Rect kGearBox{190, 572, 64, 64};
constexpr Rect kFuelBar{272, 590, 130, 16};
// Angles grow clockwise on the screen because y points down. The scale begins at 0.75 pi and ends
// at 2.25 pi, which leaves the open quarter at the bottom for the digits and the unit.
constexpr float kDialStart = 0.75f * kPi, kDialSweep = 1.5f * kPi; // from lower left round to lower right
constexpr Color kInk{1, 1, 1, 0.95f};
constexpr Color kDim{1, 1, 1, 0.55f};
constexpr Color kAccent{1.0f, 0.72f, 0.15f, 1};
constexpr Color kGood{0.3f, 0.85f, 0.4f, 1};
constexpr Color kWarn{0.95f, 0.35f, 0.25f, 1};

} // namespace

const char* const Hud::kKeyLines[][2] = {
    {"W / Up", "accelerate"},
    {"S / Down", "brake, reverse"},
    {"A D / Left Right", "steer"},
    {"Space", "handbrake"},
    {"E", "engine on / off"},
    {"C", "camera view"},
    {"H R F Esc ...", "the buttons marked so"},
    {"Mouse", "click the buttons"},
    {"F1", "settings"},
    {"F11", "full screen"},
};
const int Hud::kKeyLineCount = int(sizeof(kKeyLines) / sizeof(kKeyLines[0]));

std::string Hud::gearLabel(int gear) {
    if (gear < 0) return "R";
    if (gear == 0) return "N";
    return std::to_string(gear);
}

const Rect Hud::kDashboardRect = kPlate;

// The dashboard's main words are 18 reference pixels and up; its captions are drawn at the
// minimum at least.
float Hud::dashboardZoom(float minText) { return std::clamp(minText / 18.0f, 1.0f, kMaxDashboardZoom); }

// Scales the plate about the lower left corner, the same point drawDashboard() zooms about, so the
// overlap test and the drawing agree. A minimum text of 27 gives a zoom of 27 / 18 = 1.5 and a
// plate 600 by 225 at x 30; a minimum of 36 would give 2 but is held at 1.6, and 0 leaves the
// plate as it is.
Rect Hud::dashboardRect(float minText) {
    const float z = dashboardZoom(minText);
    return {kPlate.x * z, kReferenceHeight - (kReferenceHeight - kPlate.y) * z, kPlate.w * z, kPlate.h * z};
}

// The height follows the table: ten lines give 50 + 23 * 10 = 280, of which keyHelp() uses 42
// above the first line and leaves 8 below the last.
Rect Hud::keyHelpRect() { return {20, 100, 330, 50 + kKeyLineHeight * float(kKeyLineCount)}; }

bool Hud::underPanel(Runtime& rt, const Rect& r) {
    // Panels are tested where UiZoom places them rather than at their own rectangle, so what
    // counts is the area they cover on screen.
    for (Widget* w : UiRenderer::shownWidgets(rt))
        if (auto* panel = dynamic_cast<Panel*>(w);
            panel && panel->color.a > UiRenderer::kSeeThrough && UiZoom::placed(rt, *panel).overlaps(r))
            return true;
    return false;
}

void Hud::update(Runtime& rt) {
    const Scene* s = &rt.activeScene();
    // A change of scene forgets the bus and the seconds already counted, so the list is shown anew
    // at each level start.
    if (s != scene_) {
        scene_ = s;
        vehicleSeen_ = false;
        keyHelpShown_ = 0;
    }
    // Real time since the last call counts as seen when nothing covers the list now.
    const double now = rt.time().realTime();
    // Comes before the search for the bus, so the frame that first finds it adds nothing;
    // otherwise the whole time since the previous call would be taken off the list's seconds.
    if (vehicleSeen_ && !underPanel(rt, keyHelpRect())) keyHelpShown_ += now - lastUpdate_;
    if (!vehicleSeen_) vehicleSeen_ = player_.find(rt) != nullptr;
    lastUpdate_ = now;
}

float Hud::keyHelpOpacity(Runtime& rt) const {
    // Until update() has run in the present scene the timer still belongs to the one before, so
    // the list stays hidden.
    if (touch_ || !vehicleSeen_ || scene_ != &rt.activeScene() || keyHelpShown_ >= kKeyHelpSeconds) return 0;
    if (underPanel(rt, keyHelpRect())) return 0;
    // Fully shown up to 8.5 seconds, then fading evenly: at 9.25 seconds it is 0.75 / 1.5 = 0.5.
    return float(std::min(1.0, (kKeyHelpSeconds - keyHelpShown_) / kKeyHelpFadeSeconds));
}

void Hud::drawDashboard(Runtime& rt, Painter& p) {
    VehicleController* v = player_.find(rt);
    const UiZoom* zoom = UiZoom::of(rt);
    const float minText = zoom ? zoom->minText() : 0;
    if (!v || underPanel(rt, dashboardRect(minText))) return;
    if (minText <= 0) return dashboard(*v, p);
    // Grown out of the screen's lower left corner.
    Painter grown(p.list(), p.layout().zoomed(dashboardZoom(minText), 0, kReferenceHeight), p.regular(), p.bold());
    // The zoomed layout enlarges the text as well, so the minimum is divided by the zoom: 27 at a
    // zoom of 1.5 becomes 18, which shows as 27 again.
    grown.setMinText(minText / dashboardZoom(minText));
    dashboard(*v, grown);
}

void Hud::drawKeyHelp(Runtime& rt, Painter& p) {
    if (float o = keyHelpOpacity(rt); o > 0) keyHelp(p, o);
}

void Hud::dashboard(const VehicleController& v, Painter& p) {
    // The dial's face, the gear's box and the fuel gauge's groove lie on the plate: drawn with it,
    // their pixels are blended once.
    p.raisedFill(kPlate, {0.05f, 0.07f, 0.1f, 0.72f}, 18, 0.25f,
                 {{{kDialX - kDialRadius, kDialY - kDialRadius, 2 * kDialRadius, 2 * kDialRadius}, {0, 0, 0, 0.35f}, 0, true},
                  {kGearBox, {1, 1, 1, 0.1f}, 10},
                  {kFuelBar, {1, 1, 1, 0.12f}, 8}});

    // Speed dial.
    float maxSpeed = std::max(20.0f, std::ceil(v.maxSpeedKmh / 20.0f) * 20.0f);
    // The dial and the digits show the size of the speed only; reversing is told by the "R" in the
    // gear box.
    float speed = std::fabs(v.speedKmh());
    // The scale ends at the top speed rounded up to a multiple of 20, and at 20 at least. A bus of
    // 90 km/h gets a dial to 100, with a mark every 10 and longer ones every 20; the mark for 50
    // sits at 0.75 pi + 0.75 pi = 1.5 pi, straight up.
    for (int k = 0; k <= int(maxSpeed); k += 10) {
        float a = kDialStart + kDialSweep * float(k) / maxSpeed;
        bool major = k % 20 == 0;
        float r0 = kDialRadius - (major ? 12.0f : 7.0f), r1 = kDialRadius - 3;
        p.line(kDialX + std::cos(a) * r0, kDialY + std::sin(a) * r0, kDialX + std::cos(a) * r1, kDialY + std::sin(a) * r1,
               major ? kInk : kDim, major ? 2.5f : 1.5f);
    }
    // Above the end of the scale the needle rests on the last mark, while the digits go on showing
    // the real speed.
    float a = kDialStart + kDialSweep * std::clamp(speed / maxSpeed, 0.0f, 1.0f);
    p.line(kDialX, kDialY, kDialX + std::cos(a) * (kDialRadius - 10), kDialY + std::sin(a) * (kDialRadius - 10), kAccent, 3.5f);
    p.circle(kDialX, kDialY, 6, kAccent);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(std::lround(speed)));
    p.text({kDialX - 50, kDialY + 14, 100, 30}, digits, 28, kInk, Painter::Align::Center, true);
    p.text({kDialX - 50, kDialY + 40, 100, 18}, "km/h", 15, kDim);

    // Gear.
    const Rect gear = kGearBox;
    p.outline(gear, kDim, 10, 1.5f);
    p.text(gear, gearLabel(v.gear()), 40, v.gear() < 0 ? kAccent : kInk, Painter::Align::Center, true);
    p.text({190, 638, 64, 18}, "GEAR", 14, kDim);

    // Fuel.
    float fuel = v.fuelCapacity > 0 ? std::clamp(v.fuel / v.fuelCapacity, 0.0f, 1.0f) : 0.0f;
    p.text({272, 570, 130, 18}, "FUEL", 14, kDim, Painter::Align::Left);
    const Rect bar = kFuelBar;
    // The bar's length is the share of fuel left, and below 15 percent it turns to the warning
    // colour: 14 of 100 gives 130 * 0.14 = 18.2 in width. A capacity of 0 counts as an empty tank,
    // which avoids dividing by zero.
    p.fill({bar.x, bar.y, bar.w * fuel, bar.h}, fuel < 0.15f ? kWarn : kAccent, 8);

    // Engine.
    bool running = v.engineRunning(), starting = v.engineStarting();
    Color lamp = running ? kGood : starting ? kAccent : kWarn;
    p.circle(280, 635, 7, lamp);
    p.text({294, 624, 120, 22}, running ? "ENGINE ON" : starting ? "STARTING" : "ENGINE OFF", 16, kInk, Painter::Align::Left, true);
    // The engine speed is shown already while the engine starts; only a stopped engine gets the
    // hint, worded for touch or keyboard.
    if (!running && !starting)
        p.text({272, 652, 140, 20}, touch_ ? "tap Engine" : "press E to start", 14, kDim, Painter::Align::Left);
    else {
        char rpm[32];
        std::snprintf(rpm, sizeof rpm, "%d rpm", int(std::lround(v.rpm())));
        p.text({272, 652, 140, 20}, rpm, 14, kDim, Painter::Align::Left);
    }
}

// The opacity is multiplied into the alpha of every colour, the box's own included, so box,
// heading and lines fade out together.
void Hud::keyHelp(Painter& p, float opacity) {
    const float lineHeight = kKeyLineHeight;
    const Rect box = keyHelpRect();
    p.raisedFill(box, {0.05f, 0.07f, 0.1f, 0.78f * opacity}, 14, 0.25f * opacity);
    p.text({box.x + 16, box.y + 8, box.w - 32, 32}, "Controls", 22, {1, 1, 1, opacity}, Painter::Align::Left, true);
    for (int i = 0; i < kKeyLineCount; ++i) {
        float y = box.y + 42 + lineHeight * float(i);
        p.text({box.x + 16, y, 140, lineHeight}, kKeyLines[i][0], 15, {kAccent.r, kAccent.g, kAccent.b, opacity},
               Painter::Align::Left, true);
        p.text({box.x + 156, y, box.w - 168, lineHeight}, kKeyLines[i][1], 15, {1, 1, 1, 0.9f * opacity}, Painter::Align::Left);
    }
}

} // namespace rt
