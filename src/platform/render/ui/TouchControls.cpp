#include "platform/render/ui/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ui/Painter.h"
#include "platform/render/ui/Hud.h"
#include "platform/render/ui/UiLayout.h"
#include "platform/render/ui/UiZoom.h"

namespace rt {

namespace {

// Where each control lies on the reference screen, and which screen edge it keeps its distance
// to. The game's own widgets it must stay clear of: the top row (pause, timer, radio, horn, the
// coin and hit counts) ends at y 122, the dashboard plate starts at y 552 left of x 420, the
// engine and door buttons at y 600 right of x 880, and every panel lies between x 290 and 990.
// The pedals end 60 px above the engine button, so a thumb on GAS does not stray onto it. The
// camera button lies under the settings one, above the steering buttons.
constexpr float kSettingsY = 80;

struct Place {
    TouchControls::Control control;
    Rect rect;
    bool right; // anchored to the right edge
};

constexpr Place kPlaces[] = {
    {TouchControls::Control::Settings, {20, kSettingsY, 96, 96}, false},
    {TouchControls::Control::Camera, {20, 196, 96, 96}, false},
    {TouchControls::Control::SteerLeft, {20, 412, 124, 124}, false},
    {TouchControls::Control::SteerRight, {164, 412, 124, 124}, false},
    {TouchControls::Control::Handbrake, {1016, 252, 112, 112}, true},
    {TouchControls::Control::Brake, {1016, 384, 112, 156}, true},
    {TouchControls::Control::Throttle, {1148, 260, 112, 280}, true},
};

// What the controls keep clear of as it grows on a phone: the top row's buttons (48 high,
// ending at y 64 on the left), the Engine button (90 high from y 600).
constexpr float kTopRowBottom = 64, kTopRowButton = 48, kEngineTop = 600, kEngineHeight = 90;

constexpr float kSettingsTextSize = 17;

constexpr Color kFace{0.06f, 0.08f, 0.11f, 0.55f};
constexpr Color kLit{1.0f, 0.72f, 0.15f, 0.85f};
constexpr Color kEdge{1, 1, 1, 0.7f};
constexpr Color kInk{1, 1, 1, 0.95f};

bool oncePerTouch(TouchControls::Control c) {
    return c == TouchControls::Control::Settings || c == TouchControls::Control::Camera;
}

bool shows(TouchControls::Control c, TouchControls::Shown shown) {
    if (shown == TouchControls::Shown::Driving) return true;
    if (shown == TouchControls::Shown::DrivingByTilt)
        return c != TouchControls::Control::SteerLeft && c != TouchControls::Control::SteerRight;
    return shown == TouchControls::Shown::Menu && c == TouchControls::Control::Settings;
}

const TouchControls::Item* itemAt(const std::vector<TouchControls::Item>& items, float x, float y) {
    for (const TouchControls::Item& i : items)
        if (i.rect.contains(x, y)) return &i;
    return nullptr;
}

} // namespace

std::vector<TouchControls::Item> TouchControls::layout(float w, float h, Shown shown) { return layout(w, h, shown, UiLayout(w, h)); }

std::vector<TouchControls::Item> TouchControls::layout(float w, float h, Shown shown, const UiLayout& l, const UiZoom* zoom) {
    const float s = l.scale();
    // On a phone the HUD grows (UiZoom): the controls move out of its way.
    float settingsTop = 0, steerBottom = kReferenceHeight, pedalsUp = 0;
    if (zoom && zoom->on()) {
        const float row = std::max(1.0f, zoom->minTarget() / kTopRowButton);
        const float engine = std::max(1.0f, zoom->minTarget() / kEngineHeight);
        settingsTop = kTopRowBottom * row + 12;
        steerBottom = Hud::dashboardRect(zoom->minText()).y - 16;
        pedalsUp = (kReferenceHeight - kEngineTop) * (engine - 1);
    }
    std::vector<Item> out;
    for (const Place& p : kPlaces) {
        if (!shows(p.control, shown)) continue;
        Rect r = p.rect;
        // On a phone the grown top row leaves no room for Camera under Settings above the
        // steering: it goes beside Settings.
        if (p.control == Control::Settings) r.y = std::max(r.y, settingsTop);
        else if (p.control == Control::Camera && zoom && zoom->on()) r = {r.x + r.w + 20, std::max(kSettingsY, settingsTop), r.w, r.h};
        else if (!p.right) r.y = std::min(r.y, steerBottom - r.h);
        else r.y -= pedalsUp;
        float x = p.right ? std::max(w, 1.0f) - (kReferenceWidth - r.x) * s : r.x * s;
        out.push_back({p.control, {x, l.offsetY() + r.y * s, r.w * s, r.h * s}});
    }
    return out;
}

const char* TouchControls::key(Control c) {
    switch (c) {
    case Control::SteerLeft: return "Left";
    case Control::SteerRight: return "Right";
    case Control::Throttle: return "Up";
    case Control::Brake: return "Down";
    case Control::Handbrake: return "Space";
    case Control::Settings: return "F1";
    case Control::Camera: return "C";
    }
    return "";
}

const char* TouchControls::label(Control c) {
    switch (c) {
    case Control::SteerLeft: return "<";
    case Control::SteerRight: return ">";
    case Control::Throttle: return "GAS";
    case Control::Brake: return "BRAKE";
    case Control::Handbrake: return "HAND\nBRAKE";
    case Control::Settings: return "Settings";
    case Control::Camera: return "Camera";
    }
    return "";
}

void TouchControls::apply(RawInput& raw, float w, float h, Shown shown) { apply(raw, w, h, shown, UiLayout(w, h)); }

void TouchControls::apply(RawInput& raw, float w, float h, Shown shown, const UiLayout& ui, const UiZoom* zoom) {
    shown_ = shown;
    held_.clear();
    const std::vector<Item> items = layout(w, h, shown, ui, zoom);
    bool pointed = false;
    for (const RawInput::Touch& t : raw.touches) {
        auto it = fingers_.find(t.id);
        if (t.began || it == fingers_.end()) {
            // A finger first seen without its start (the controls came up under it) taps nothing.
            const Item* on = t.began ? itemAt(items, t.x, t.y) : nullptr;
            it = fingers_.insert_or_assign(t.id, on != nullptr).first;
            if (t.began && !on) raw.clicks.push_back({t.x, t.y});
            if (on && oncePerTouch(on->control)) raw.pressed.push_back(key(on->control));
        }
        if (t.ended) {
            fingers_.erase(it);
            continue;
        }
        if (it->second) {
            const Item* under = itemAt(items, t.x, t.y);
            if (under && !oncePerTouch(under->control)) held_.insert(under->control);
        } else if (!pointed) {
            raw.pointerX = t.x;
            raw.pointerY = t.y;
            raw.pointerDown = true;
            pointed = true;
        }
    }
    // Fingers the backend no longer lists are gone (a lost focus).
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        bool listed = std::any_of(raw.touches.begin(), raw.touches.end(), [&](const RawInput::Touch& t) { return t.id == it->first; });
        it = listed ? std::next(it) : fingers_.erase(it);
    }
    for (Control c : held_) raw.held.insert(key(c));
}

void TouchControls::drawTurnPhone(Painter& p) {
    // Beyond the reference screen, to the surface's edges; on an upright phone the reference
    // screen is a strip across the middle, so the words are large there.
    p.fill({-4000, -4000, 9280, 8720}, {0.04f, 0.05f, 0.08f, 1});
    // A phone turning from upright to lying down.
    p.fill({520, -130, 110, 200}, {1, 1, 1, 0.35f}, 16);
    p.outline({520, -130, 110, 200}, kEdge, 16, 4);
    p.fill({610, 0, 220, 120}, kLit, 18);
    p.fill({630, 16, 180, 88}, {0.12f, 0.14f, 0.2f, 1}, 8);
    p.text({0, 200, 1280, 150}, "Turn your phone sideways", 88, kInk, Painter::Align::Center, true);
    p.text({0, 380, 1280, 150}, "The game plays with the phone lying down", kTurnPhoneTextSize, {1, 1, 1, 0.8f});
}

void TouchControls::draw(Painter& p, float w, float h, const UiZoom* zoom) const {
    const UiLayout& l = p.layout();
    for (const Item& i : layout(w, h, shown_, l, zoom)) {
        // The surface rectangle back on the reference screen the painter draws on.
        Rect r{(i.rect.x - l.offsetX()) / l.scale(), (i.rect.y - l.offsetY()) / l.scale(), i.rect.w / l.scale(),
               i.rect.h / l.scale()};
        const bool lit = held(i.control);
        const float round = oncePerTouch(i.control) ? 48 : 22;
        p.fill(r, lit ? kLit : kFace, round);
        p.outline(r, kEdge, round, 2.5f);
        const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        if (i.control == Control::SteerLeft || i.control == Control::SteerRight) {
            // A chevron reads at a glance where a letter would be small.
            const float d = i.control == Control::SteerLeft ? -1.0f : 1.0f, a = r.w * 0.16f;
            p.line(cx - d * a, cy - 2 * a, cx + d * a, cy, kInk, 9);
            p.line(cx + d * a, cy, cx - d * a, cy + 2 * a, kInk, 9);
        } else if (i.control == Control::Settings && zoom && zoom->minText() > kSettingsTextSize) {
            // On a phone the word would not fit at a readable size: a cog says it.
            const float rad = r.w * 0.2f;
            for (int k = 0; k < 8; ++k) {
                const float a = float(k) * 0.785398f;
                p.line(cx + std::cos(a) * rad, cy + std::sin(a) * rad, cx + std::cos(a) * rad * 1.55f, cy + std::sin(a) * rad * 1.55f,
                       kInk, 8);
            }
            p.circle(cx, cy, rad, kInk, false, 7);
        } else if (i.control == Control::Camera && zoom && zoom->minText() > kSettingsTextSize) {
            // Likewise a camera: its body and its lens.
            const Rect body{cx - r.w * 0.28f, cy - r.h * 0.18f, r.w * 0.56f, r.h * 0.38f};
            p.outline(body, kInk, 8, 6);
            p.circle(cx, cy + r.h * 0.01f, r.w * 0.11f, kInk, false, 6);
        } else {
            p.text(r, label(i.control), oncePerTouch(i.control) ? kSettingsTextSize : 22, kInk, Painter::Align::Center, true);
        }
    }
}

} // namespace rt
