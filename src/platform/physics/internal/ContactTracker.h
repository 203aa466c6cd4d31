#pragma once
// Internal to the physics module: only its own sources (src/platform/physics/**.cpp) include it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Vec3.h"

namespace rt {

class Collider;

// One touching collider pair of a step, lower creation id first.
struct ContactPair {
    uint32_t idA = 0, idB = 0;
    bool trigger = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::shared_ptr<Liveness> lifeA, lifeB; // a pair may outlive a destroyed collider by a step
    Vec3 point;
    Vec3 velocityOfBRelativeToA;

    bool sameKey(const ContactPair& o) const { return idA == o.idA && idB == o.idB && trigger == o.trigger; }
    bool keyLess(const ContactPair& o) const {
        if (idA != o.idA) return idA < o.idA;
        if (idB != o.idB) return idB < o.idB;
        return trigger < o.trigger;
    }
};

// Turns the touching pairs of consecutive steps into reports: a pair new in this step has
// entered (trigger) or begun (solid), one in both steps has stayed (trigger only), one gone
// since the last step has left or ended. Reports come in pair order, so the same world gives
// the same reports in the same order on every run.
//
// The touching pairs are kept from step to step in pair order, so a pair that goes on touching
// (most of them, most steps: a hurdle resting on the ground, a bus in a volume) costs a look-up
// and nothing else: no copy, no sort, its colliders' liveness taken once, when it began.
class ContactTracker {
public:
    enum class Event { Entered, Stayed, Left, Began, Ended };
    struct Report {
        Event event;
        const ContactPair* pair; // valid until the next beginStep()
    };

    // Starts collecting this step's pairs; the last step's become the reference.
    void beginStep();
    // Adds a touching pair (either order; duplicates are merged, the first one's point kept).
    void add(Collider* a, Collider* b, uint32_t idA, uint32_t idB, bool trigger, const Vec3& point,
             const Vec3& velocityOfBRelativeToA);
    // Whether the pair touched in the last step (a touching pair keeps touching with less).
    bool touchedLastStep(uint32_t idA, uint32_t idB, bool trigger) const;
    // Compares this step with the last one. A pair of the last step that found no contact
    // point now still touches if `stillTouching` says so (the narrow phase drops the points of
    // resting boxes now and then); it keeps the point it had. Pairs with a destroyed collider
    // give no report.
    void endStep(std::vector<Report>& out, const std::function<bool(const ContactPair&)>& stillTouching);
    // Forgets everything (a scene change): no reports about the old scene's pairs.
    void clear();

    size_t touchingCount() const { return touching_.size(); }

private:
    struct Touching {
        uint64_t ids = 0; // idA and idB as one number (idsOf): ordered as keyLess orders them
        ContactPair pair;
        uint64_t step = 0; // the last step that added it
        bool began = false; // new in the step that endStep last compared
    };
    static uint64_t idsOf(uint32_t lowId, uint32_t highId) { return (uint64_t(lowId) << 32) | highId; }
    static bool less(uint64_t ids, bool trigger, uint64_t otherIds, bool otherTrigger) {
        return ids < otherIds || (ids == otherIds && trigger < otherTrigger);
    }
    // The touching pair with this key, if there is one.
    Touching* find(uint64_t ids, bool trigger);
    const Touching* find(uint64_t ids, bool trigger) const;

    uint64_t step_ = 0;
    std::vector<Touching> touching_; // in pair order: the last step's, until endStep
    // Where the n-th pair added in the last step was found: a step's pairs come in the order
    // of the one before (Bullet's manifolds keep theirs), so that is where to look first.
    std::vector<size_t> foundAt_;
    size_t adds_ = 0;
    std::vector<ContactPair> added_; // this step's pairs that did not touch in the last one
    std::vector<ContactPair> gone_;  // the pairs endStep found gone, for their reports
    std::vector<Touching> merged_;   // endStep's scratch
};

} // namespace rt
