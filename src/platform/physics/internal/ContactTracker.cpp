/*
 * Keeps the touching pairs of the last step and of this one, and reports the difference. A step
 * runs beginStep, then add for its contacts, then endStep, with touchedLastStep usable in between.
 * endStep leaves current_ sorted and free of duplicates, which the next step relies on when it
 * searches and merges that list as previous_. Reports point into both lists, so they must be used
 * before the lists change.
 */
#include "platform/physics/internal/ContactTracker.h"

#include <algorithm>

#include "platform/physics/Collider.h"

namespace rt {

namespace {

// A step has a handful of touching pairs: sorted by insertion, stable, without the buffer that
// std::stable_sort takes from the heap on every call. Any stable sort gives the same order.
template <class Less>
void stableSort(std::vector<ContactPair>& pairs, Less less) {
    if (pairs.size() > 32) return std::stable_sort(pairs.begin(), pairs.end(), less);
    for (size_t i = 1; i < pairs.size(); ++i) {
        if (!less(pairs[i], pairs[i - 1])) continue;
        ContactPair moving = std::move(pairs[i]);
        size_t j = i;
        for (; j > 0 && less(moving, pairs[j - 1]); --j) pairs[j] = std::move(pairs[j - 1]);
        pairs[j] = std::move(moving);
    }
}

} // namespace

void ContactTracker::beginStep() {
    previous_.swap(current_);
    current_.clear();
}

void ContactTracker::add(Collider* a, Collider* b, uint32_t idA, uint32_t idB, bool trigger, const Vec3& point,
                         const Vec3& velocityOfBRelativeToA) {
    ContactPair p;
    if (idA < idB) {
        p.idA = idA; p.idB = idB; p.a = a; p.b = b;
        p.velocityOfBRelativeToA = velocityOfBRelativeToA;
    } else {
        // Swapping the sides reverses the relative velocity: ids 7 and 3 are stored as 3 and 7
        // with the sign flipped.
        p.idA = idB; p.idB = idA; p.a = b; p.b = a;
        p.velocityOfBRelativeToA = -velocityOfBRelativeToA;
    }
    p.trigger = trigger;
    p.point = point;
    current_.push_back(std::move(p));
}

bool ContactTracker::touchedLastStep(uint32_t idA, uint32_t idB, bool trigger) const {
    ContactPair key;
    key.idA = std::min(idA, idB);
    key.idB = std::max(idA, idB);
    key.trigger = trigger;
    auto it = std::lower_bound(previous_.begin(), previous_.end(), key,
                               [](const ContactPair& x, const ContactPair& y) { return x.keyLess(y); });
    return it != previous_.end() && it->sameKey(key);
}

void ContactTracker::endStep(std::vector<Report>& out, const std::function<bool(const ContactPair&)>& stillTouching) {
    out.clear();
    auto less = [](const ContactPair& x, const ContactPair& y) { return x.keyLess(y); };
    // Stability decides which duplicate survives: unique keeps the first, so the pair's first
    // added point and velocity are reported.
    stableSort(current_, less);
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const ContactPair& x, const ContactPair& y) { return x.sameKey(y); }),
                   current_.end());
    // Pairs that lost their points but are still within reach carry on touching.
    size_t found = current_.size();
    // Only the first `found` entries are sorted and searched; carried pairs are appended behind
    // them with their old point and velocity. Liveness is tested before stillTouching, which may
    // use the colliders.
    for (const ContactPair& p : previous_) {
        auto it = std::lower_bound(current_.begin(), current_.begin() + long(found), p, less);
        if ((it == current_.begin() + long(found) || !it->sameKey(p)) && p.lifeA->alive && p.lifeB->alive && stillTouching(p))
            current_.push_back(p);
    }
    if (current_.size() != found) std::sort(current_.begin(), current_.end(), less);
    // Only pairs that survive into the reference need their colliders' liveness.
    for (ContactPair& p : current_) {
        p.lifeA = p.a->liveness();
        p.lifeB = p.b->liveness();
    }

    size_t i = 0, j = 0;
    // Merges two sorted lists. With (1,2), (3,4) before and (1,2), (2,5) now, it passes (1,2) as
    // kept, then reports (2,5) as new and (3,4) as gone.
    while (i < previous_.size() || j < current_.size()) {
        bool takeOld = j == current_.size() || (i < previous_.size() && previous_[i].keyLess(current_[j]));
        bool takeNew = i == previous_.size() || (j < current_.size() && current_[j].keyLess(previous_[i]));
        if (takeOld) {
            const ContactPair& p = previous_[i++];
            if (p.lifeA->alive && p.lifeB->alive) out.push_back({p.trigger ? Event::Left : Event::Ended, &p});
        } else if (takeNew) {
            const ContactPair& p = current_[j++];
            out.push_back({p.trigger ? Event::Entered : Event::Began, &p});
        } else {
            const ContactPair& p = current_[j];
            ++i, ++j;
            // A solid pair that goes on touching gives no report.
            if (p.trigger) out.push_back({Event::Stayed, &p});
        }
    }
}

void ContactTracker::clear() {
    previous_.clear();
    current_.clear();
}

} // namespace rt
