/*
 * Moves an object along a curve through scene points, measured by distance rather than curve
 * parameter. start() copies the point positions, works out the segments and fills table_ with
 * running arc length. Each update() then advances distance_, and place() turns it into a position
 * and heading through the table. start() must fill segments_ before table_, and table_ before it
 * calls wrap(). An empty table_ means the follower stands still.
 */
#include "platform/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

namespace {

constexpr size_t kSamples = 32;       // arc-length samples per segment
constexpr float kHeadingSpan = 0.5f;  // m either side of a point to take the path's direction
constexpr float kMinKnotGap = 1e-4f;  // knot spacing for coincident points

// Four knots give 4 segments when closed, 3 when open.
size_t segmentCount(size_t knots, bool closed) { return knots < 2 ? 0 : closed ? knots : knots - 1; }

} // namespace

SplineFollower::Segment SplineFollower::segmentAt(size_t segment) const {
    size_t n = knots_.size();
    // Neighbours past the ends wrap on a closed path: with 4 knots, segment 3 uses knots 2, 3, 0,
    // 1. An open path mirrors the second knot through the end one, so end segments still have four
    // control points.
    auto knot = [&](long i) -> Vec3 {
        if (closed) return knots_[size_t((i % long(n) + long(n)) % long(n))];
        if (i < 0) return knots_[0] * 2 - knots_[1];
        if (i >= long(n)) return knots_[n - 1] * 2 - knots_[n - 2];
        return knots_[size_t(i)];
    };
    long s = long(segment);
    Segment g{knot(s - 1), knot(s), knot(s + 1), knot(s + 2), 0, 0, 0};
    // The square root makes the spacing centripetal: points 4 m apart get a gap of 2. The floor
    // keeps evaluate()'s divisors above zero when points coincide.
    auto gap = [](const Vec3& a, const Vec3& b) { return std::max(kMinKnotGap, std::sqrt(Vec3::distance(a, b))); };
    float t0 = 0;
    g.t1 = t0 + gap(g.p0, g.p1);
    g.t2 = g.t1 + gap(g.p1, g.p2);
    g.t3 = g.t2 + gap(g.p2, g.p3);
    return g;
}

// Barry and Goldman's pyramid for centripetal Catmull-Rom: no cusps or loops between unevenly
// spaced points, and the curve passes through every point.
Vec3 SplineFollower::evaluate(size_t segment, float u) const {
    // Stored segments hold only while closed is as it was at start; otherwise the segment is
    // worked out afresh.
    const Segment g = segment < segments_.size() && segmentsClosed_ == closed ? segments_[segment] : segmentAt(segment);
    const float t0 = 0, t1 = g.t1, t2 = g.t2, t3 = g.t3;
    float t = t1 + (t2 - t1) * u;
    auto mix = [t](const Vec3& a, const Vec3& b, float ta, float tb) { return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta)); };
    Vec3 a1 = mix(g.p0, g.p1, t0, t1), a2 = mix(g.p1, g.p2, t1, t2), a3 = mix(g.p2, g.p3, t2, t3);
    Vec3 b1 = mix(a1, a2, t0, t2), b2 = mix(a2, a3, t1, t3);
    return mix(b1, b2, t1, t2);
}

float SplineFollower::length() const { return table_.empty() ? 0 : table_.back(); }

float SplineFollower::wrap(float d) const {
    float len = length();
    // The negated test also catches a NaN length.
    if (!(len > 0) || !std::isfinite(d)) return 0;
    if (!closed) return std::clamp(d, 0.f, len);
    // fmod keeps the sign of d: with length 100, -5 stays -5 and becomes 95.
    d = std::fmod(d, len);
    return d < 0 ? d + len : d;
}

Vec3 SplineFollower::positionAt(float distance) const {
    if (knots_.empty()) return transform().position();
    if (table_.size() < 2) return knots_[0];
    float d = wrap(distance);
    size_t i = size_t(std::upper_bound(table_.begin(), table_.end(), d) - table_.begin());
    // At the full length upper_bound returns end(); the clamp picks the last interval, giving u =
    // 1 on the last segment.
    i = std::clamp<size_t>(i, 1, table_.size() - 1);
    float span = table_[i] - table_[i - 1];
    float frac = span > 0 ? (d - table_[i - 1]) / span : 0;
    size_t sample = i - 1;
    // Sample 40 lies in segment 1, at u = (8 + frac) / 32.
    return evaluate(sample / kSamples, (float(sample % kSamples) + frac) / float(kSamples));
}

Vec3 SplineFollower::directionAt(float distance) const {
    // On a closed path these may fall outside the length, as positionAt() wraps them.
    float a = distance - kHeadingSpan, b = distance + kHeadingSpan;
    if (!closed) {
        a = std::max(a, 0.f);
        b = std::min(b, length());
    }
    return (positionAt(b) - positionAt(a)).normalized();
}

void SplineFollower::start() {
    knots_.clear();
    table_.clear();
    segments_.clear();
    std::string problem;
    for (size_t i = 0; i < points.size() && problem.empty(); ++i) {
        if (SceneObject* p = points[i].get()) knots_.push_back(p->transform().position());
        else problem = "point " + std::to_string(i) + " is missing";
    }
    if (problem.empty() && knots_.size() < 2) problem = "needs at least 2 points (has " + std::to_string(knots_.size()) + ")";
    if (!problem.empty()) {
        runtime().log().warning("SplineFollower on '" + object().path() + "': " + problem + "; it stands still");
        // Drops the knots gathered before the problem, so positionAt() returns the object's own
        // position.
        knots_.clear();
        return;
    }
    size_t segments = segmentCount(knots_.size(), closed);
    segments_.clear();
    for (size_t s = 0; s < segments; ++s) segments_.push_back(segmentAt(s));
    segmentsClosed_ = closed;
    table_.reserve(segments * kSamples + 1);
    // Entry 0 is the start; each segment adds 32, so 3 segments make 97 entries.
    table_.push_back(0);
    Vec3 last = knots_[0];
    for (size_t s = 0; s < segments; ++s)
        for (size_t k = 1; k <= kSamples; ++k) {
            Vec3 p = evaluate(s, float(k) / float(kSamples));
            table_.push_back(table_.back() + Vec3::distance(last, p));
            last = p;
        }
    distance_ = wrap(startDistance);
    place();
}

void SplineFollower::update() {
    if (paused_ || table_.empty()) return;
    float step = speed * float(runtime().time().deltaTime());
    if (step == 0 || !std::isfinite(step)) return;
    float next = wrap(distance_ + step);
    if (next == distance_) return; // at the end of an open path
    distance_ = next;
    place();
}

void SplineFollower::place() {
    Vec3 dir = directionAt(distance_);
    // Negative speed runs the path backwards, so the object faces its travel.
    if (speed < 0) dir = -dir;
    Vec3 flat{dir.x, 0, dir.z};
    Transform& t = transform();
    // A nearly vertical direction gives no usable heading, so the rotation is left as it was.
    if (flat.lengthSquared() > 1e-8f) t.setPositionAndRotation(positionAt(distance_), Quat::lookRotation(dir));
    else t.setPosition(positionAt(distance_));
}

void SplineFollower::pause() { paused_ = true; }
void SplineFollower::resume() { paused_ = false; }

void SplineFollower::describe(TypeBuilder<SplineFollower>& t) {
    t.field("points", &SplineFollower::points);
    t.field("closed", &SplineFollower::closed);
    t.field("speed", &SplineFollower::speed);
    t.field("startDistance", &SplineFollower::startDistance);
}

} // namespace rt
