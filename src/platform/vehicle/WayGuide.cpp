#include "platform/vehicle/WayGuide.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathConstants.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/DrivingLine.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Waymark.h"

namespace rt {

namespace {

Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

// The angle between two ground directions, 0 to 180 degrees.
float between(const Vec3& a, const Vec3& b) { return std::fabs(WayGuide::bearing(a, b)); }

} // namespace

Waymark* WayGuide::next(const std::vector<Ref<Waymark>>& marks, const std::vector<Ref<Waymark>>& reached) {
    auto passed = [&](const Waymark& m) {
        if (m.passed()) return true;
        for (const auto& r : reached)
            if (r.get() == &m) return true;
        return false;
    };
    size_t from = 0;
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i] && marks[i]->running() && passed(*marks[i])) from = i + 1;
    for (size_t i = from; i < marks.size(); ++i)
        if (Waymark* m = marks[i].get(); m && m->running() && !passed(*m)) return m;
    return nullptr;
}

float WayGuide::bearing(const Vec3& heading, const Vec3& towards) {
    const Vec3 f = flat(heading), d = flat(towards);
    // +X is right of +Z: the right of a heading (x, z) is (z, -x).
    const float ahead = Vec3::dot(d, f), right = d.x * f.z - d.z * f.x;
    if (ahead == 0 && right == 0) return 0;
    return std::atan2(right, ahead) * 180.0f / kPi;
}

void WayGuide::collect(Runtime& rt) {
    const Scene* scene = &rt.activeScene();
    if (scene == scene_ && rt.componentStarts() == starts_) return;
    if (scene != scene_) {
        rule_.reset();
        line_ = nullptr;
        reached_.clear();
        last_ = nullptr;
    }
    scene_ = scene;
    starts_ = rt.componentStarts();
    marks_.clear();
    lines_.clear();
    rt.activeScene().forEachObject([&](SceneObject& o) {
        for (Waymark* m : o.getComponents<Waymark>()) marks_.emplace_back(m);
        for (DrivingLine* l : o.getComponents<DrivingLine>()) lines_.emplace_back(l);
    });
}

Vec3 WayGuide::lineWay(const Vec3& p) {
    DrivingLine* line = nullptr;
    for (auto& l : lines_)
        if (l && l->running() && l->points.size() >= 2) {
            line = l.get();
            break;
        }
    if (!line) return {};
    if (!(line_ == line)) {
        line_ = line;
        lineIndex_ = 0;
    }
    const auto& pts = line->points;
    auto groundDistance = [&](size_t i) { return flat(pts[i] - p).length(); };
    // Near where the bus was last, so a course that doubles back stays on its own stretch;
    // the whole line when the bus left that stretch (a respawn, a short cut).
    size_t back = std::min<size_t>(lineIndex_, 10);
    size_t i = line->nearest(p, lineIndex_ - back, back + 40);
    if (groundDistance(i) > kOffLineMetres) i = line->nearest(p, 0, pts.size());
    if (groundDistance(i) > kOffLineMetres) return {};
    lineIndex_ = i;
    const size_t a = i == 0 ? 0 : i - 1, b = std::min(i + 1, pts.size() - 1);
    return flat(pts[b] - pts[a]);
}

void WayGuide::update(Runtime& rt, double dt) {
    collect(rt);
    VehicleController* bus = player_.find(rt);
    hasBus_ = bus != nullptr;
    target_ = {};
    if (!bus) return;
    const Transform& t = bus->object().transform();
    const Vec3 p = t.position(), heading = t.forward();
    // While the game holds the bus (passengers boarding, at the pump, past the finish) another
    // camera shows the scene, and there is nowhere to drive: no arrow.
    const RigidBody* body = bus->object().getComponent<RigidBody>();
    held_ = body && (body->isKinematic() || (body->constraints() & RigidBody::FreezePosition) == RigidBody::FreezePosition);

    // Driven through the mark shown last frame: on to the next.
    if (Waymark* m = last_.get(); m && m->running()) {
        const Transform& mt = m->object().transform();
        const Vec3 d = flat(p - mt.position()), f = flat(mt.forward());
        const float fl = f.length();
        if (fl > 0) {
            const float ahead = Vec3::dot(d, f) / fl, across = std::fabs(d.x * f.z - d.z * f.x) / fl;
            if (lastAhead_ < 0 && ahead >= 0 && across < kThroughMetres) reached_.emplace_back(m);
            lastAhead_ = ahead;
        }
    }

    Waymark* m = held_ ? nullptr : next(marks_, reached_);
    if (!(last_ == m)) {
        last_ = m;
        lastAhead_ = 0;
        if (m) {
            const Transform& mt = m->object().transform();
            lastAhead_ = Vec3::dot(flat(p - mt.position()), flat(mt.forward()));
        }
    }
    if (m) {
        target_.found = true;
        target_.label = m->label;
        target_.position = m->object().transform().position();
        target_.metres = flat(target_.position - p).length();
        target_.bearingDegrees = bearing(heading, target_.position - p);
    }

    Vec3 way = lineWay(p);
    if (way.lengthSquared() == 0 && target_.found) way = flat(target_.position - p);
    if (way.lengthSquared() == 0) return;
    const float kmh = bus->speedKmh();
    const Vec3 travel = kmh < 0 ? heading * -1.0f : heading;
    rule_.update(dt, kmh, between(way, travel));
}

} // namespace rt
