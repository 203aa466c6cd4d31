/*
 * Computes a firework-like burst as a pure function of its age, so no particle is stored or moved
 * between frames. enabled() resets age_, update() adds game time to it, and particles() derives
 * every position, size and alpha from it on request.
 */
#include "platform/media/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

void ParticleBurst::enabled() { age_ = 0; }

void ParticleBurst::update() { age_ += float(runtime().time().deltaTime()); }

std::vector<ParticleBurst::Particle> ParticleBurst::particles() const {
    std::vector<Particle> out;
    if (!burning() || count <= 0 || duration <= 0) return out;
    // With the defaults at 0.75 s, t is 0.5: reach is 4.5 m of 6, sag about 0.84 m, size 0.245 m
    // and alpha 0.5.
    float t = std::clamp(age_ / duration, 0.0f, 1.0f);
    // Fast out, slowing down: the distance eases to the radius.
    float reach = radius * (1 - (1 - t) * (1 - t));
    float sag = 0.5f * gravity * age_ * age_;
    Vec3 centre = transform().position();
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Even directions over the sphere: a golden-angle spiral by index.
        float y = 1 - 2 * (float(i) + 0.5f) / float(count);
        // Rounding could push 1 - y * y just below zero, and sqrt would then give NaN.
        float r = std::sqrt(std::max(0.0f, 1 - y * y));
        float phi = float(i) * 2.39996323f;
        Vec3 dir{r * std::cos(phi), y, r * std::sin(phi)};
        out.push_back({centre + dir * reach - Vec3{0, sag, 0}, size * (1 - 0.6f * t), 1 - t});
    }
    return out;
}

void ParticleBurst::describe(TypeBuilder<ParticleBurst>& t) {
    t.field("count", &ParticleBurst::count);
    t.field("radius", &ParticleBurst::radius);
    t.field("duration", &ParticleBurst::duration);
    t.field("size", &ParticleBurst::size);
    t.field("color", &ParticleBurst::color);
    t.field("gravity", &ParticleBurst::gravity);
}

} // namespace rt
