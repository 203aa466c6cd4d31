/*
 * Moves a model object between its rest transform and a set of poses that named flags switch on.
 * setBool just records a flag; update reads the flags, shifts the weight of each pose towards 0 or
 * 1, and writes the rest transform plus the weighted poses to the model. wake has to run first,
 * because it captures the rest transform that update builds on.
 */
#include "platform/media/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

template <>
struct FieldCodec<Animator::Pose> {
    static const char* kind() { return "a pose {flag, position, rotation, swing, rate}"; }
    // A key that is left out keeps the value `out` already holds; a missing flag or an unknown key
    // fails the read.
    static void read(Animator::Pose& out, const nlohmann::json& j, FieldResolver& r) {
        if (!j.is_object() || !j.contains("flag")) r.fail(std::string("expected ") + kind());
        for (auto& [k, v] : j.items()) {
            if (k == "flag") FieldCodec<std::string>::read(out.flag, v, r);
            else if (k == "position") FieldCodec<Vec3>::read(out.position, v, r);
            else if (k == "rotation") FieldCodec<Vec3>::read(out.rotation, v, r);
            else if (k == "swing") FieldCodec<float>::read(out.swing, v, r);
            else if (k == "rate") FieldCodec<float>::read(out.rate, v, r);
            else r.fail("unknown key '" + k + "' in a pose");
        }
    }
};

void Animator::setBool(const std::string& flag, bool value) {
    auto it = flags_.find(flag);
    // Setting the same value again is not traced, but a flag set to false for the first time is
    // stored and traced.
    if (it != flags_.end() && it->second == value) return;
    flags_[flag] = value;
    Trace& t = runtime().trace();
    if (t.on()) t.event("animator", {{"object", object().path()}, {"flag", flag}, {"value", value}});
}

bool Animator::getBool(const std::string& flag) const {
    auto it = flags_.find(flag);
    return it != flags_.end() && it->second;
}

void Animator::wake() {
    weights_.assign(poses.size(), 0.0f);
    if (model.alive()) {
        basePosition_ = model->transform().localPosition();
        baseRotation_ = model->transform().localRotation();
    }
}

void Animator::update() {
    if (!model.alive() || poses.empty()) return;
    double dt = runtime().time().deltaTime();
    if (dt <= 0) return;
    weights_.resize(poses.size(), 0.0f);
    // With blendTime 0.35 a frame of 0.07 s steps by 0.2, so a pose is fully in after five frames;
    // a blendTime of 0 or less switches at once.
    float step = blendTime > 0 ? float(dt / blendTime) : 1.0f;
    phase_ += dt;
    Vec3 offset;
    Quat turn = Quat::identity();
    bool moving = false;
    for (size_t i = 0; i < poses.size(); ++i) {
        const Pose& p = poses[i];
        float target = getBool(p.flag) ? 1.0f : 0.0f;
        float& w = weights_[i];
        w = w < target ? std::min(target, w + step) : std::max(target, w - step);
        if (w <= 0) continue;
        moving = true;
        offset += p.position * w;
        Vec3 euler = p.rotation * w;
        if (p.swing != 0) euler.z += float(p.swing * w * std::sin(phase_ * p.rate * 6.283185307179586));
        turn = turn * Quat::fromEuler(euler);
    }
    Transform& t = model->transform();
    // When the last pose has faded out, the model still differs from its rest transform, so one
    // more write puts it exactly back; after that the idle frames leave it alone.
    if (!moving && t.localPosition() == basePosition_ && t.localRotation() == baseRotation_) return;
    t.setLocalPosition(basePosition_ + offset);
    t.setLocalRotation(baseRotation_ * turn);
}

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("model", &Animator::model);
    t.field("poses", &Animator::poses);
    t.field("blendTime", &Animator::blendTime);
}

} // namespace rt
