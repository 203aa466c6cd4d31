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
class ContactTracker {
public:
    enum class Event { Entered, Stayed, Left, Began, Ended };
    struct Report {
        Event event;
        const ContactPair* pair; // valid until the next beginStep()
    };

    // Starts collecting this step's pairs; the last step's become the reference.
    void beginStep();
    // Adds a touching pair (either order; duplicates are merged).
    void add(Collider* a, Collider* b, uint32_t idA, uint32_t idB, bool trigger, const Vec3& point,
             const Vec3& velocityOfBRelativeToA);
    // Whether the pair touched in the last step (a touching pair keeps touching with less).
    bool touchedLastStep(uint32_t idA, uint32_t idB, bool trigger) const;
    // Compares this step with the last one. A pair of the last step that found no contact
    // point now still touches if `stillTouching` says so (the narrow phase drops the points of
    // resting boxes now and then). Pairs with a destroyed collider give no report.
    void endStep(std::vector<Report>& out, const std::function<bool(const ContactPair&)>& stillTouching);
    // Forgets everything (a scene change): no reports about the old scene's pairs.
    void clear();

    size_t touchingCount() const { return current_.size(); }

private:
    std::vector<ContactPair> previous_, current_;
};

} // namespace rt
