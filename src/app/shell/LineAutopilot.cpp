#include "app/shell/LineAutopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/adnetworks/AdDisplay.h"
#include "platform/core/MathConstants.h"
#include "platform/core/Runtime.h"
#include "platform/spline/SplineFollower.h"
#include "platform/vehicle/DrivingLine.h"
#include "platform/vehicle/VehicleController.h"

namespace shell {
namespace {

constexpr double kPressInterval = 0.5;  // seconds between two presses of one button
constexpr float kLookAheadMin = 7;      // metres
constexpr float kLookAheadMax = 18;
constexpr float kCornerWindow = 28;     // metres of line looked at for the next corner
constexpr float kCornerAngle = 25;      // degrees of turn in that window that make a corner
constexpr float kTrafficCorridor = 3.2; // half width of the lane checked for traffic
constexpr float kTrafficStop = 14;      // stop when traffic is this close ahead
constexpr float kTrafficSlow = 30;
constexpr float kStopShort = 2;         // the line's end: stand still this far before it
constexpr float kHoldKmh = 5;           // slower than this, standing still is the handbrake's job

bool shown(const rt::Ref<rt::Button>& b) { return b.alive() && b->shown() && b->interactable; }

float headingChange(const rt::DrivingLine& line, size_t from, float window) {
    const auto& p = line.points;
    if (from + 2 >= p.size()) return 0;
    size_t to = from + 1;
    float along = 0;
    while (to + 1 < p.size() && along < window) {
        along += rt::Vec3::distance(p[to], p[to + 1]);
        ++to;
    }
    rt::Vec3 a = (p[from + 1] - p[from]).normalized(), b = (p[to] - p[to - 1]).normalized();
    return std::acos(std::clamp(rt::Vec3::dot(a, b), -1.0f, 1.0f)) * rt::kRadToDeg;
}

} // namespace

rt::DrivingLine* LineAutopilot::line(rt::Runtime& rt) {
    if (!line_.alive() || !line_->running()) {
        line_ = rt.findObjectOfType<rt::DrivingLine>();
        progress_ = 0;
        traffic_.clear();
        // Traffic drives in the line's own level; look for it once, not every frame.
        if (line_.alive() && line_->object().parent())
            line_->object().parent()->forEachInTree([&](rt::SceneObject& o) {
                if (o.getComponent<rt::SplineFollower>()) traffic_.emplace_back(&o);
            });
    }
    return line_.get();
}

rt::VehicleController* LineAutopilot::vehicle(rt::Runtime& rt) {
    if (!bus_.alive() || !bus_->running()) bus_ = rt::VehicleController::findPlayer(rt);
    return bus_.get();
}

void LineAutopilot::drive(rt::Runtime& rt) {
    rt::Input& in = rt.input();
    in.clear();
    // Under a full-screen ad it waits like a player, and closes the ad once it has played out
    // (a window leaves that to the player; a headless run has closed it by then).
    if (rt::AdDisplay* ads = rt.findSystem<rt::AdDisplay>(); ads && ads->interstitial().shown) {
        if (ads->interstitial().playedOut()) ads->closeInterstitial();
        return;
    }
    rt::DrivingLine* l = line(rt);
    rt::VehicleController* bus = vehicle(rt);
    if (!l) return;
    answerPrompts(rt, *l, bus);
    if (bus && startPressed_ >= l->startButtons.size()) steerAndPace(rt, *l, *bus);
}

void LineAutopilot::answerPrompts(rt::Runtime& rt, rt::DrivingLine& l, rt::VehicleController* bus) {
    double now = rt.time().realTime();
    if (now < nextPressAt_) return;
    // The start buttons, one per press, in order, as each becomes available.
    if (startPressed_ < l.startButtons.size()) {
        auto& b = l.startButtons[startPressed_];
        if (!b.alive()) {
            ++startPressed_;
        } else if (shown(b) && b->click()) {
            ++startPressed_;
            nextPressAt_ = now + kPressInterval;
        }
        return;
    }
    for (auto& b : l.clickWhenShown)
        if (shown(b) && b->click()) {
            nextPressAt_ = now + kPressInterval;
            return;
        }
    if (!bus) return;
    bool offPrompt = false;
    for (auto& o : l.engineOffWhenShown) offPrompt |= o.alive() && o->activeInHierarchy();
    if (offPrompt) engineOffAsked_ = true;
    if (now < nextEngineAt_) return;
    if (offPrompt && bus->engineRunning()) {
        rt.input().press("engine");
        nextEngineAt_ = now + 1.0;
    } else if (l.startsEngine && !engineOffAsked_ && !bus->engineRunning() && !bus->engineStarting()) {
        rt.input().press("engine");
        nextEngineAt_ = now + 1.0;
    }
}

float LineAutopilot::trafficGap(rt::VehicleController& bus) {
    // The nearest moving traffic vehicle in the corridor ahead of the bus.
    const rt::Transform& t = bus.object().transform();
    rt::Vec3 pos = t.position();
    rt::Quat inv = t.rotation().inverse();
    float gap = 1e9f;
    for (auto& car : traffic_) {
        if (!car.alive() || !car->activeInHierarchy()) continue;
        rt::Vec3 local = inv * (car->transform().position() - pos);
        if (local.z > 0 && local.z < kTrafficSlow && std::fabs(local.x) < kTrafficCorridor && local.z < gap) {
            gap = local.z;
            gapCar_ = car;
        }
    }
    return gap;
}

void LineAutopilot::steerAndPace(rt::Runtime& rt, rt::DrivingLine& l, rt::VehicleController& bus) {
    rt::Input& in = rt.input();
    const auto& pts = l.points;
    if (pts.size() < 2) return;
    const rt::Transform& t = bus.object().transform();
    rt::Vec3 pos = t.position();
    progress_ = l.nearest(pos, progress_);
    float speed = bus.speedKmh();

    // Pure pursuit: aim at the point a speed-dependent distance ahead on the line.
    float lookAhead = std::clamp(kLookAheadMin + std::fabs(speed) / 3.6f * 0.8f, kLookAheadMin, kLookAheadMax);
    // The distance ahead grows leg by leg, in the order lengthBetween sums them, so it is the
    // same float without summing the line again for every candidate.
    size_t target = progress_;
    float ahead = 0;
    while (target + 1 < pts.size() && ahead < lookAhead) {
        ahead += l.lengthBetween(target, target + 1);
        ++target;
    }
    rt::Vec3 local = t.rotation().inverse() * (pts[target] - pos);
    float angle = std::atan2(local.x, std::max(local.z, 0.1f)) * rt::kRadToDeg;
    float maxSteer = std::max(bus.maxSteerAngle, 1.0f);
    in.steering = std::clamp(angle / maxSteer * 1.4f, -1.0f, 1.0f);

    // Pace: the line's cruise speed, corner speed before a turn, zero at the end and behind
    // traffic.
    float wanted = l.cruiseKmh;
    if (headingChange(l, progress_, kCornerWindow) > kCornerAngle) wanted = l.cornerKmh;
    float toEnd = l.lengthBetween(progress_, pts.size() - 1);
    wanted = std::min(wanted, std::max(0.0f, (toEnd - kStopShort) * 1.8f));
    float gap = trafficGap(bus);
    if (gap < kTrafficStop) wanted = 0;
    else if (gap < kTrafficSlow) wanted = std::min(wanted, (gap - kTrafficStop) * 1.5f);

    double now = rt.time().realTime();
    if (now >= nextReportAt_) {
        // Where the autopilot is, now and then, so a run that goes wrong can be followed.
        nextReportAt_ = now + 2.0;
        rt.trace().event("autopilot", {{"x", std::round(pos.x * 10) / 10}, {"z", std::round(pos.z * 10) / 10},
                                       {"kmh", std::round(speed * 10) / 10}, {"wanted", std::round(wanted)},
                                       {"point", progress_}, {"of", pts.size()}, {"gap", std::min(gap, 999.0f)},
                                       {"car", gap < 999 && gapCar_.alive() ? gapCar_->path() : ""},
                                       {"carAt", gap < 999 && gapCar_.alive()
                                                     ? rt::TraceValue(std::vector<double>{std::round(gapCar_->transform().position().x),
                                                                                          std::round(gapCar_->transform().position().z)})
                                                     : rt::TraceValue()}});
    }

    float diff = wanted - speed;
    if (wanted <= 0.5f) {
        // Brake to a stop, then hold the bus on the handbrake: holding the brake pedal at a
        // standstill would put the gearbox into reverse.
        if (speed > kHoldKmh) in.brake = 1;
        else in.handbrake = true;
    } else if (diff > 0) {
        in.throttle = std::clamp(diff * 0.12f, 0.15f, 1.0f);
    } else if (diff < -3) {
        in.brake = std::clamp(-diff * 0.08f, 0.1f, 1.0f);
    }
}

} // namespace shell
