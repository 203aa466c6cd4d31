#pragma once
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Fwd.h"

namespace rt {

// A burst of glowing particles from its object's position, as fireworks make: each time the
// object is shown the burst starts again, flies out to `radius` metres and fades over
// `duration` seconds of game time (so slow motion slows it). The directions are fixed by the
// particle's index, so a burst looks the same in every run; the renderer draws what
// particles() reports.
class ParticleBurst : public Component {
public:
    int count = 60;
    float radius = 6;   // m, reached at the end
    float duration = 1.5f; // s of game time
    float size = 0.35f; // m, each particle's width at the start
    Color color{1, 0.8f, 0.2f, 1};
    float gravity = 3;  // m/s^2 of sag, so the sparks droop as they fade

    struct Particle {
        Vec3 position; // world
        float size;    // m
        float alpha;   // 1 at the start, 0 at the end
    };
    // The particles now; empty before the burst starts and once it is over.
    std::vector<Particle> particles() const;
    float age() const { return age_; }
    bool burning() const { return running() && age_ < duration; }

    void enabled() override;
    void update() override;
    static void describe(TypeBuilder<ParticleBurst>& t);

private:
    float age_ = 0;
};

} // namespace rt
